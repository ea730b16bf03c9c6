#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/ViewSurface.h"
#include "game/GameHost.h"
#include "hosting/HostedGame.h"
#include "platform/GamepadReader.h"
#include "platform/PadPollSchedule.h"
#include "platform/QtTextPainter.h"
#include "records/DialogPrompts.h"
#include "settings/SettingsDlg.h"

class CRecords;
class CVordexMFCDoc;
class DirectPresenter;
class GameLayer;
class KeyRouter;
class LoopTimer;
class QSocketNotifier;
class TickLog;

// The game view: the one child of the main frame. It owns the glass, the
// falling figure, the records table and the settings, drives the game from
// its two timers, and routes keys, focus, paints and mouse buttons to it.
// It hosts the game as every host does (HostGame); everything between the
// view and the game passes through the layer (a journal recorder, or nothing
// in between).
class CVordexMFCView final : public QWidget, public GameHost {
 public:
  explicit CVordexMFCView(QWidget* frame, GameLayer* layer = nullptr);
  ~CVordexMFCView() override;

  // Window creation: attaches the document, starts timer 1 at 25 ms and timer
  // 2 at 10,000 ms, opens the key channel, then paints.
  void OnCreate(CVordexMFCDoc& document);
  // The settings step: stored settings, or the dialog on a first start.
  void OnInitialUpdate();

  [[nodiscard]] Game& GetGame() { return game_->GetGame(); }
  [[nodiscard]] CGlass& Glass() { return game_->Glass(); }
  [[nodiscard]] CRecords& Records() { return *game_->Records(); }
  [[nodiscard]] CSettingsDlg& Settings() { return settings_; }
  [[nodiscard]] int Timer1Period() const { return timer1Period_; }
  // The game as the view hosts it: where the frame's and the application's events go.
  [[nodiscard]] HostedGame& Hosted() { return *game_; }
  // The record prompts: the dialogs, through the layer.
  [[nodiscard]] PlayerPrompts& Prompts() { return game_->Prompts(); }
  // Hears each region put on the window, in the view's coordinates: a paint's,
  // or a present's that went to the window's store without one.
  void OnShown(std::function<void(const QRegion&)> listener) { shownListener_ = std::move(listener); }
  [[nodiscard]] const Surface& Pixels() const { return surface_.Pixels(); }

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  // Timers 1 and 2 run on timers of the event loop's own where they can
  // (LoopTimer), on Qt timers elsewhere.
  void StartTimer1(int milliseconds);
  void OnTimer1();
  // Timer 1's expiry: one tick, through the layer.
  void DeliverTimer1();
  // Qt does not deliver a timer again while its handler runs, and a game over
  // runs inside timer 1's: while its prompt is open, a stand-in timer in timer
  // 1's phase and at its period carries timer 1's expiries to the tick.
  void StartTimer1StandIn();
  void StopTimer1StandIn();
  // One paint of the view: the document's references, then the frame composed
  // onto the window surface through the layer, presented unless a paint holds it.
  void PaintFrame();
  [[nodiscard]] bool PaintsNow() const;
  void ShowDamage(const Damage& damage);
  [[nodiscard]] bool PresentToBackingStore(const QRegion& region);
  void RefreshStore();
  // A frame reached the visible window, in region (made only for a listener).
  void FrameShown(const QRegion& region);
  // The surface's pixels under target (in the store's coordinates, the view at offset) onto device.
  void CopyToStore(QPaintDevice& device, const QRegion& target, QPoint offset) const;
  void FitSurfaceToGlass();
  // The pads' keys since the last tick, through the keyboard's way in.
  void ReadPads();
  void WatchChannel();

  // The settings come before the game, whose glass paints with the text painter.
  QtTextPainter text_;
  GameSettings settingsValues_;
  CSettingsDlg settings_{settingsValues_};
  DialogPrompts dialogs_;
  ViewSurface surface_;
  std::unique_ptr<HostedGame> game_;
  std::unique_ptr<KeyRouter> keys_;
  std::unique_ptr<TickLog> tickLog_;
  GamepadReader pads_;
  PadPollSchedule padPolls_;
  // The pads are first looked for once a frame is on the screen, so that they
  // cost the start nothing.
  bool frameShown_ = false;
  std::unique_ptr<DirectPresenter> direct_;
  CVordexMFCDoc* document_ = nullptr;
  std::unique_ptr<LoopTimer> loopTimer1_;
  std::unique_ptr<LoopTimer> loopTimer2_;
  int timer1_ = 0;  // the Qt timers, where no LoopTimer can run
  int timer2_ = 0;
  int timer1Period_ = 0;
  int timer1StandIn_ = 0;
  bool standInAligned_ = false;  // it fired once in timer 1's phase and runs at its period since
  bool inTimer1_ = false;
  std::function<void(const QRegion&)> shownListener_;
  std::unique_ptr<QSocketNotifier> channelWatch_;
  bool messageWaits_ = false;
  std::string title_;
  QString titleText_;
};
