#include "app/win32/MainFrame.h"

#include "app/win32/OwnedWindowProc.h"
#include "app/win32/ResourceIds.h"
#include "app/win32/VordexMFCDoc.h"
#include "app/win32/VordexMFCView.h"
#include "platform/win32/WideText.h"
#include "records/RecordPrompts.h"

namespace {

// The frame's title, the first part of the document string.
constexpr const char* kFrameTitle = "VordexMFC";

// An overlapped window's bits less its title bar: WS_BORDER cleared and
// WS_DLGFRAME set leave the sizing border, the system menu and the boxes,
// which show nowhere without a title bar.
constexpr DWORD kStyle =
    WS_POPUP | WS_DLGFRAME | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;

}  // namespace

CMainFrame::CMainFrame() = default;

// The view's window goes with the frame's; the view itself after it.
CMainFrame::~CMainFrame() {
  if (window_ != nullptr) DestroyWindow(window_);
  view_.reset();
}

bool CMainFrame::Register(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &OwnedWindowProc<CMainFrame, &CMainFrame::window_, &CMainFrame::OnMessage>;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME), IMAGE_ICON,
                                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = nullptr;
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0;
}

bool CMainFrame::Create(CVordexMFCDoc& document, GameLayer* layer, std::function<void(int)> command) {
  document_ = &document;
  layer_ = layer;
  command_ = std::move(command);
  document.OnTitleChanged([this](const std::string& title) { ShowTitle(title); });
  const std::wstring text = Widen(document.Title() + " - " + kFrameTitle);
  CreateWindowExW(0, kClassName, text.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, GetSystemMetrics(SM_CXFULLSCREEN),
                  GetSystemMetrics(SM_CYFULLSCREEN), nullptr, nullptr, GetModuleHandleW(nullptr), this);
  return window_ != nullptr;
}

LRESULT CMainFrame::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_GETMINMAXINFO: {
      // LPARAM carries the structure's address, as Windows defines the message.
      auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);  // NOLINT(performance-no-int-to-ptr)
      limits->ptMaxSize.y = kMaximizedHeight;
      limits->ptMinTrackSize.y = kMinTrackHeight;
      break;
    }
    case WM_SIZE:
      if (view_ && view_->Window() != nullptr) {
        MoveWindow(view_->Window(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      }
      break;
    case WM_SETFOCUS:
      if (view_ && view_->Window() != nullptr) SetFocus(view_->Window());
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the view covers the client area
    case WM_COMMAND:
      if (command_) command_(LOWORD(wParam));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// The view's window comes first, then the frame moves to the top left corner
// with the full-screen size.
bool CMainFrame::OnCreate() {
  view_ = std::make_unique<CVordexMFCView>(layer_);
  if (!view_->Create(window_, *document_)) return false;
  MoveWindow(window_, 0, 0, GetSystemMetrics(SM_CXFULLSCREEN), GetSystemMetrics(SM_CYFULLSCREEN), TRUE);
  return true;
}

void CMainFrame::OnClose() {
  if (view_) {
    view_->Hosted().Closing();
    if (!ConfirmClose(view_->Glass(), view_->Records(), view_->Prompts())) return;
  }
  DestroyWindow(window_);
}

void CMainFrame::ShowTitle(const std::string& documentTitle) {
  if (window_ == nullptr) return;
  SetWindowTextW(window_, Widen(documentTitle + " - " + kFrameTitle).c_str());
}
