#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/win32/Dialogs.h"
#include "app/win32/ViewSurface.h"
#include "game/GameHost.h"
#include "hosting/HostedGame.h"
#include "settings/GameSettings.h"

class CGlass;
class CRecords;
class CVordexMFCDoc;
class GameLayer;
class TextPainter;

// The game view on Windows: the one child window of the main frame. Its
// window's creation builds the game (the glass, the falling figure, the
// records table) with HostGame, starts timer 1 at 25 ms and timer 2 at
// 10,000 ms with SetTimer and opens the key channel; from then on it routes
// WM_TIMER to the tick, keys, characters, the loss of the focus, paints and
// the mouse buttons to the game. Everything between the view and the game
// passes through the layer (a journal recorder, or nothing in between).
class CVordexMFCView final : public GameHost {
 public:
  static constexpr const wchar_t* kClassName = L"VordexMFCView";

  explicit CVordexMFCView(GameLayer* layer = nullptr);
  ~CVordexMFCView() override;
  CVordexMFCView(const CVordexMFCView&) = delete;
  CVordexMFCView& operator=(const CVordexMFCView&) = delete;

  // Registers the view's window class (no background brush: the view paints
  // every pixel itself).
  static bool Register(HINSTANCE instance);
  // Creates the view's window filling frame; false when it could not be made.
  [[nodiscard]] bool Create(HWND frame, CVordexMFCDoc& document);
  // The settings step: stored settings, or the dialog on a first start.
  void OnInitialUpdate();
  // The message pre-filter: a WM_KEYDOWN or WM_KEYUP of the view goes to the
  // key handling before it is translated and dispatched.
  void PreTranslateMessage(const MSG& message);

  [[nodiscard]] HWND Window() const { return window_; }
  [[nodiscard]] HostedGame& Hosted() { return *game_; }
  [[nodiscard]] CGlass& Glass() { return game_->Glass(); }
  [[nodiscard]] CRecords& Records() { return *game_->Records(); }
  [[nodiscard]] PlayerPrompts& Prompts() { return game_->Prompts(); }
  [[nodiscard]] GameSettings& Settings() { return settings_; }
  [[nodiscard]] int Timer1Period() const { return timer1Period_; }

  // GameHost
  void Repaint(bool erase) override;
  ScopedWindowSurface AcquireWindowSurface() override;
  [[nodiscard]] int ClientHeight() const override;
  void SetTitle(const std::string& title) override;
  void PlaySound(const char* file) override;
  void Sleep(int milliseconds) override;
  [[nodiscard]] uint32_t TickCount() const override;
  void OfferRecord() override;
  void FitFrameToGlass() override;
  [[nodiscard]] int AllLevel() const override;
  [[nodiscard]] int LevelNumber() const override;
  std::optional<RemoteKeyMessage> ReadKeyRecord() override;
  [[nodiscard]] int PlayerNumber() const override;

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // Window creation: the game, the timers, the key channel, then a paint.
  void OnCreate();
  void OnPaint();
  void OnChar(WPARAM character);
  void OnRightButton();
  void StartTimer1(int milliseconds);
  // One paint of the view: the frame composed onto the window surface through
  // the layer, presented unless a paint holds it.
  void PaintFrame();
  void FitSurfaceToGlass();

  GameLayer* layer_;
  HWND window_ = nullptr;
  HWND frame_ = nullptr;
  CVordexMFCDoc* document_ = nullptr;
  // The settings and the text painter come before the game, which reads the
  // one and paints with the other.
  GameSettings settings_;
  std::unique_ptr<TextPainter> text_;
  std::unique_ptr<Win32Prompts> dialogs_;
  ViewSurface surface_;
  std::unique_ptr<HostedGame> game_;
  int timer1Period_ = 0;
  std::string title_;
};
