#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameHost.h"
#include "game/Glass.h"
#include "game/TimerPeriod.h"
#include "hosting/HostedGame.h"
#include "platform/WindowSurface.h"
#include "records/PlayerPrompts.h"

class CRecords;
class GameLayer;
class PictureSource;
class TextPainter;

// The game without a window, hosted as every host hosts it (HostGame), on a
// virtual millisecond clock that drives the two timers, with a window surface
// that keeps the last frame presented. Tests and the simulator run the real rules on it,
// under the contract of docs/rules.md ("The headless host").
class HeadlessHost final : public GameHost {
 public:
  struct Options {
    uint32_t seed = 0;          // what the view would seed from the tick count
    int period = kStartPeriod;  // timer 1, milliseconds
    int clientHeight = 1000;    // the view's client height until the first fit
    int allLevel = 1;
    int levelNumber = 1;
    std::string name;                 // what the record prompt answers (Windows-1251; 14 bytes are taken)
    int promptOpen = 0;               // virtual ms each prompt stays open before it answers
    bool drawing = true;              // a real glass painter; false: rules only
    bool pixels = true;               // false: the painter's random draws without its pixels (no frames)
    GlassDrawingFactory makeDrawing;  // another drawing side instead of the real painter (tests)
    // Where the painter's background pictures come from (the game's is
    // PictureSource::Shared()); none: no picture is ever found.
    PictureSource* pictures = nullptr;
    WindowSurface* window = nullptr;  // another window surface instead of the host's own (tests)
    TextPainter* text = nullptr;      // fonts for the frames; none draws no text
    bool records = true;              // build the records table ("records.dat" in the cwd)
    // Replaces the queue of key records (for a real channel in tests).
    std::function<std::optional<RemoteKeyMessage>()> keySource;
    bool log = true;  // keep the host-call log (off for long runs)
    // What passes between the host and its game goes through it (a journal
    // recorder or replayer); it outlives the host.
    GameLayer* layer = nullptr;
    // Called at every present that changes what the window surface shows: each new frame.
    std::function<void(const Surface&)> presented;
  };

  explicit HeadlessHost(Options options);
  ~HeadlessHost() override;

  // Delivers timer messages until timer 1 has been delivered count times in all.
  void RunUntilTimer1(int64_t count);
  // Delivers the next due timer message, advancing the clock to it; returns its id.
  int DeliverNextTimer();
  // Queues a whole 12-byte record on the key channel.
  void QueueKeyRecord(const RemoteKeyMessage& record);

  [[nodiscard]] Game& GetGame() { return game_->GetGame(); }
  // The game as the window's events reach it: through the layer, when there is one.
  [[nodiscard]] GameInput& Input() { return *game_; }
  // The record prompts as the game reaches them (through the layer, when there is one).
  [[nodiscard]] PlayerPrompts& Prompts() { return game_->Prompts(); }
  [[nodiscard]] CGlass& Glass() { return game_->Glass(); }
  [[nodiscard]] CFigure& Figure() { return game_->Figure(); }
  [[nodiscard]] GlassDrawing& Drawing() { return game_->Drawing(); }
  [[nodiscard]] CRecords* Records() { return game_->Records(); }
  [[nodiscard]] int64_t Timer1Delivered() const { return timer1Delivered_; }
  [[nodiscard]] const std::string& Title() const { return title_; }
  [[nodiscard]] int Paints() const { return game_->Paints(); }
  [[nodiscard]] const WindowSurface& Window() const { return *window_; }
  // Host calls in order: "repaint erase", "repaint" (no erasing), "acquire", "release",
  // "sound FILE", "sleep MS", "offer", "fit". Titles, clock reads and key reads are not logged.
  [[nodiscard]] const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }
  // Milliseconds of virtual time since the start.
  [[nodiscard]] uint64_t Now() const { return now_; }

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
  // The name prompt answers Options::name, cut to the 14 characters the name
  // box takes, and the close question OK, each after Options::promptOpen ms.
  class NameAnswer final : public PlayerPrompts {
   public:
    NameAnswer(HeadlessHost& host, const std::string& name);
    [[nodiscard]] std::string AskName() override;
    [[nodiscard]] bool AskLeave() override;

   private:
    HeadlessHost& host_;
    std::string name_;
  };

  class PresentingSurface final : public WindowSurface {
   public:
    explicit PresentingSurface(std::function<void(const Surface&)> presented) : presented_(std::move(presented)) {}

   protected:
    void Show(const Damage& damage) override;

   private:
    std::function<void(const Surface&)> presented_;
  };

  void Note(std::string entry);
  [[nodiscard]] HostParts Parts();
  // A prompt open for Options::promptOpen ms: the timer messages that fall due
  // meanwhile are delivered as always.
  void KeepPromptOpen();

  Options options_;
  NameAnswer name_;
  PresentingSurface ownWindow_;
  WindowSurface* window_ = &ownWindow_;
  std::deque<RemoteKeyMessage> keys_;
  std::vector<std::string> log_;
  std::string title_ = "Untitled";
  uint64_t now_ = 0;
  uint64_t nextTimer1_ = 0;
  uint64_t nextTimer2_ = 0;
  int64_t timer1Delivered_ = 0;
  bool fitted_ = false;
  std::unique_ptr<HostedGame> game_;
};
