#include "app/win32/VordexMFCView.h"

#include <mmsystem.h>

#include <algorithm>

#include "app/win32/OwnedWindowProc.h"
#include "app/win32/TypedCharacter.h"
#include "app/win32/VordexMFCDoc.h"
#include "game/GameSession.h"
#include "game/TimerPeriod.h"
#include "platform/win32/GdiTextPainter.h"
#include "platform/win32/WideText.h"
#include "records/Records.h"
#include "remote/KeyChannel.h"
#include "render/PictureSource.h"

namespace {

constexpr UINT_PTR kTimer1 = 1;
constexpr UINT_PTR kTimer2 = 2;

// The key channel of this process: opened once, never closed.
KeyChannel& Channel() {
  static KeyChannel channel;
  return channel;
}

}  // namespace

CVordexMFCView::CVordexMFCView(GameLayer* layer) : layer_(layer), text_(std::make_unique<GdiTextPainter>()) {}

// The game goes first: its destruction writes the records table and ends the journal.
CVordexMFCView::~CVordexMFCView() { game_.reset(); }

// No CS_DBLCLKS: every press of the left button is a WM_LBUTTONDOWN, which fits.
bool CVordexMFCView::Register(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &OwnedWindowProc<CVordexMFCView, &CVordexMFCView::window_, &CVordexMFCView::OnMessage>;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.hbrBackground = nullptr;
  windowClass.lpszClassName = kClassName;
  return RegisterClassExW(&windowClass) != 0;
}

bool CVordexMFCView::Create(HWND frame, CVordexMFCDoc& document) {
  frame_ = frame;
  document_ = &document;
  RECT client{};
  GetClientRect(frame, &client);
  CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, client.right, client.bottom, frame,
                  nullptr, GetModuleHandleW(nullptr), this);
  return window_ != nullptr && game_ != nullptr;
}

LRESULT CVordexMFCView::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      OnCreate();
      return 0;
    case WM_TIMER:
      if (game_ && (wParam == kTimer1 || wParam == kTimer2)) {
        game_->Tick(static_cast<int>(wParam));
        return 0;
      }
      break;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint covers every pixel
    case WM_CHAR:
      OnChar(wParam);
      break;
    case WM_KILLFOCUS:
      DefWindowProcW(window_, message, wParam, lParam);
      if (game_) game_->KillFocus();
      return 0;
    case WM_LBUTTONDOWN:
      if (game_) {
        game_->Fitted();
        FitFrameToGlass();
      }
      break;
    case WM_RBUTTONDOWN:
      if (game_) OnRightButton();
      break;
    case WM_DESTROY:
      // The timers end with the window; the key channel stays open.
      KillTimer(window_, kTimer1);
      KillTimer(window_, kTimer2);
      surface_.Attach(nullptr);
      break;
    default:
      break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

// The view's construction and its window's creation in one: the game is built
// in the view's order (HostGame), seeded with the tick count, then the timers
// start and the key channel opens.
void CVordexMFCView::OnCreate() {
  dialogs_ = std::make_unique<Win32Prompts>(frame_);
  surface_.Attach(window_);
  HostParts parts;
  parts.seed = GetTickCount();
  parts.surface = &surface_;
  parts.text = text_.get();
  parts.pictures = &PictureSource::Shared();
  parts.layer = layer_;
  game_ = HostGame({*this, *this, *this, *this, *this, *dialogs_}, std::move(parts));
  StartTimer1(kStartPeriod);
  SetTimer(window_, kTimer2, kCountPeriod, nullptr);
  Channel().Open();
  game_->Started(timer1Period_);
  if (Channel().PlayerNumber() == 0) ShowChannelError(frame_);
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
}

void CVordexMFCView::OnInitialUpdate() {
  RunInitialSettings(frame_, settings_);
  game_->SettingsShown();
}

void CVordexMFCView::StartTimer1(int milliseconds) {
  timer1Period_ = milliseconds;
  // SetTimer with the id of a running timer re-times it.
  SetTimer(window_, kTimer1, static_cast<UINT>(milliseconds), nullptr);
}

void CVordexMFCView::PreTranslateMessage(const MSG& message) {
  if (message.hwnd != window_ || window_ == nullptr || !game_) return;
  if (message.message == WM_KEYDOWN) {
    game_->KeyDown(static_cast<uint32_t>(message.wParam));
  } else if (message.message == WM_KEYUP) {
    game_->KeyUp(static_cast<uint32_t>(message.wParam));
  }
}

void CVordexMFCView::OnChar(WPARAM character) {
  if (const std::optional<unsigned> typed = TypedCharacter(character); typed && game_) game_->Char(*typed);
}

void CVordexMFCView::OnRightButton() {
  RunSettingsDialog(frame_, settings_);
  game_->SettingsShown();
  StartTimer1(TimerPeriodFor(settings_.LevelNumber));
  game_->PeriodChanged(timer1Period_);
}

// A paint the system asks for (an expose, the first show) composes a frame,
// then shows all it covers from the surface; damage beyond it is presented after.
void CVordexMFCView::OnPaint() {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window_, &paint);
  if (game_ && !surface_.Held()) {
    const WindowSurface::PresentHold hold = surface_.HoldPresents();
    PaintFrame();
  }
  const RECT& area = paint.rcPaint;
  const PixelRect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
  if (dc != nullptr && rect.width > 0 && rect.height > 0) surface_.Shown(surface_.CopyTo(dc, rect));
  EndPaint(window_, &paint);
  surface_.Present();
}

void CVordexMFCView::PaintFrame() {
  FitSurfaceToGlass();
  game_->Paint();
}

// The rules' repaint is one paint, composed and presented at once; what the
// system still has to paint meanwhile stays its own. A window not shown yet
// keeps the request for its first WM_PAINT, which composes then.
void CVordexMFCView::Repaint(bool) {
  if (!game_) return;
  if (IsWindowVisible(window_)) {
    PaintFrame();
  } else {
    InvalidateRect(window_, nullptr, FALSE);
  }
}

// The burst and the game over's frame draw through it: the burst's frames
// change most of what they send, so the surface takes them without comparing.
ScopedWindowSurface CVordexMFCView::AcquireWindowSurface() {
  FitSurfaceToGlass();
  surface_.SetComparing(false);
  return ScopedWindowSurface(surface_, [this] { surface_.SetComparing(true); });
}

void CVordexMFCView::FitSurfaceToGlass() {
  // Never smaller than the glass at its usual cell size.
  surface_.EnsureSize(std::max(GameSession::kPixelWidth, Glass().PixelWidth()),
                      std::max(GameSession::kPixelHeight, Glass().PixelHeight()));
}

int CVordexMFCView::ClientHeight() const {
  RECT client{};
  if (window_ != nullptr) GetClientRect(window_, &client);
  return client.bottom - client.top;
}

void CVordexMFCView::SetTitle(const std::string& title) {
  if (document_ != nullptr) document_->SetTitle(title);
}

// A missing file plays nothing: no default sound.
void CVordexMFCView::PlaySound(const char* file) {
  PlaySoundW(Widen(file).c_str(), nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

void CVordexMFCView::Sleep(int milliseconds) { ::Sleep(static_cast<DWORD>(std::max(milliseconds, 0))); }

uint32_t CVordexMFCView::TickCount() const { return GetTickCount(); }

// The name dialog's own loop goes on delivering timer 1 to the tick, which
// ignores it while the game over runs.
void CVordexMFCView::OfferRecord() { game_->OfferRecord(); }

void CVordexMFCView::FitFrameToGlass() {
  if (window_ == nullptr || frame_ == nullptr) return;
  RECT client{};
  RECT outer{};
  GetClientRect(window_, &client);
  GetWindowRect(frame_, &outer);
  const int outerWidth = outer.right - outer.left;
  const int outerHeight = outer.bottom - outer.top;
  const int width = Glass().PixelWidth() + (outerWidth - (client.right - client.left));
  const int height = Glass().PixelHeight() + (outerHeight - (client.bottom - client.top));
  if (width == outerWidth && height == outerHeight) return;
  MoveWindow(frame_, outer.left, outer.top, width, height, TRUE);
}

int CVordexMFCView::AllLevel() const { return settings_.AllLevel; }

int CVordexMFCView::LevelNumber() const { return settings_.LevelNumber; }

std::optional<RemoteKeyMessage> CVordexMFCView::ReadKeyRecord() { return Channel().Poll(); }

int CVordexMFCView::PlayerNumber() const { return Channel().PlayerNumber(); }
