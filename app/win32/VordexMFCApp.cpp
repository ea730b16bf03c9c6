#include "app/win32/VordexMFCApp.h"

#include <commdlg.h>

#include <algorithm>
#include <optional>

#include "app/win32/Dialogs.h"
#include "app/win32/MainFrame.h"
#include "app/win32/ResourceIds.h"
#include "app/win32/VordexMFCDoc.h"
#include "app/win32/VordexMFCView.h"
#include "game/Snapshot.h"
#include "platform/AtomicFile.h"
#include "platform/win32/WideText.h"
#include "records/Records.h"

namespace {

constexpr const wchar_t* kAppName = L"VordexMFC";
// The open and save dialogs offer only this filter.
constexpr wchar_t kFileFilter[] = L"All Files (*.*)\0*.*\0";

// The common file dialog's answer: the chosen path in UTF-8, empty when cancelled.
std::string AskFileName(HWND owner, const std::string& suggested, bool save) {
  std::wstring buffer(32768, L'\0');
  const std::wstring start = Widen(suggested);
  start.copy(buffer.data(), std::min(start.size(), buffer.size() - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = kFileFilter;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.Flags =
      OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return {};
  return Narrow(buffer.c_str());
}

// The size of the file at path; nullopt when there is none.
std::optional<unsigned long long> FileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(Widen(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

CVordexMFCApp::CVordexMFCApp(GameLayer* layer) : layer_(layer) {}

// The frame goes first, and with it the view, which writes the records table.
CVordexMFCApp::~CVordexMFCApp() { frame_.reset(); }

bool CVordexMFCApp::InitInstance(const std::string& document) {
  // A game killed in the middle of a save leaves the temporary file beside the file.
  for (const char* file : {kRecordsFile, kSnapshotFile}) RemoveLeftoverTemporary(file);
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  CMainFrame::Register(instance);
  CVordexMFCView::Register(instance);
  document_ = std::make_unique<CVordexMFCDoc>();
  document_->SetTitle("Untitled");
  frame_ = std::make_unique<CMainFrame>();
  if (!frame_->Create(*document_, layer_, [this](int id) { OnCommand(id); })) return false;
  view_ = frame_->View();
  accelerators_ = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(IDR_MAINFRAME));
  if (document.empty()) {
    OnFileNew();
  } else if (!OpenDocumentFile(document)) {
    ReportFailure("Cannot open the file", document);
    return false;
  }
  ShowWindow(frame_->Window(), SW_SHOW);
  UpdateWindow(frame_->Window());
  SetFocus(view_->Window());
  return true;
}

int CVordexMFCApp::Run() {
  MSG message{};
  BOOL got = 0;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0 && got != -1) {
    if (view_ != nullptr) view_->PreTranslateMessage(message);
    const HWND frame = frame_ ? frame_->Window() : nullptr;
    if (frame != nullptr && accelerators_ != nullptr && TranslateAcceleratorW(frame, accelerators_, &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return got == -1 ? 1 : static_cast<int>(message.wParam);
}

// The edit commands, the panes and exit have no handler: they change nothing.
void CVordexMFCApp::OnCommand(int id) {
  switch (id) {
    case ID_FILE_NEW:
      OnFileNew();
      break;
    case ID_FILE_OPEN:
      OnFileOpen();
      break;
    case ID_FILE_SAVE:
      OnFileSave();
      break;
    case ID_FILE_SAVE_AS:
      OnFileSaveAs();
      break;
    case ID_APP_ABOUT:
      ShowAboutBox(frame_->Window());
      break;
    case ID_SHOW_RECORDS:
      ShowRecordsDialog(frame_->Window(), view_->Records());
      break;
    case ID_SHOW_ONLY_GLASS:
      view_->FitFrameToGlass();
      break;
    default:
      break;
  }
}

void CVordexMFCApp::OnFileNew() {
  view_->Hosted().Command("new");
  document_->OnNewDocument();
  view_->OnInitialUpdate();
}

void CVordexMFCApp::OnFileOpen() {
  view_->Hosted().Command("open");
  const std::string path = AskFileName(frame_->Window(), {}, false);
  if (path.empty()) return;
  if (!OpenDocumentFile(path)) ReportFailure("Cannot open the file", path);
}

bool CVordexMFCApp::OpenDocumentFile(const std::string& path) {
  if (!document_->OnOpenDocument(path)) return false;
  AddToRecentFileList(document_->PathName());
  view_->OnInitialUpdate();
  return true;
}

// The document holds no data, so saving writes an empty file. Save writes
// straight only where that loses nothing (no file yet, or an empty one);
// otherwise it asks for a name like Save As, whose dialog asks before it
// replaces a file.
void CVordexMFCApp::OnFileSave() {
  view_->Hosted().Command("save");
  const std::string& path = document_->PathName();
  const std::optional<unsigned long long> size = path.empty() ? std::nullopt : FileSize(path);
  if (path.empty() || (size && *size > 0)) {
    OnFileSaveAs();
    return;
  }
  if (document_->OnSaveDocument(path)) {
    AddToRecentFileList(document_->PathName());
  } else {
    ReportFailure("Cannot save the file", path);
  }
}

void CVordexMFCApp::OnFileSaveAs() {
  view_->Hosted().Command("save-as");
  const std::string suggested = document_->PathName().empty() ? document_->Title() : document_->PathName();
  const std::string path = AskFileName(frame_->Window(), suggested, true);
  if (path.empty()) return;
  if (!document_->OnSaveDocument(path)) {
    ReportFailure("Cannot save the file", path);
    return;
  }
  AddToRecentFileList(document_->PathName());
}

void CVordexMFCApp::AddToRecentFileList(const std::string& path) { recentFiles_.Add(Widen(path)); }

void CVordexMFCApp::ReportFailure(const char* what, const std::string& path) const {
  const HWND frame = frame_ ? frame_->Window() : nullptr;
  const HWND owner = frame != nullptr && IsWindowVisible(frame) ? frame : nullptr;
  const std::wstring text = Widen(std::string(what) + " \"" + path + "\".");
  MessageBoxW(owner, text.c_str(), kAppName, MB_OK | MB_ICONWARNING);
}
