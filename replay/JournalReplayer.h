#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "replay/GameLayer.h"
#include "replay/JournalLine.h"
#include "replay/JournalReader.h"

class CRecords;

// Runs a journal through the real rules (docs/replay.md): a layer whose
// answers come from the journal instead of its host, and which makes the
// journal's calls into the game in the journal's order. The host still does
// what has no answer (paints, the window surface, sleeps on its own clock).
//
// A replay checks itself. Where the rules ask for an answer the journal does
// not have at that line, or a repaint, sleep or sound other than the
// journal's, or where the random state or the end of the game differ from the
// window's, it stops with OutOfStep at that line. A journal that cannot be
// read, or that ends before its end line, stops it with JournalError.
class JournalReplayer final : public GameLayer {
 public:
  class OutOfStep : public std::runtime_error {
   public:
    OutOfStep(int line, const std::string& message);
    [[nodiscard]] int Line() const { return line_; }

   private:
    int line_;
  };

  // The reader stands after the header, which says how the game starts.
  JournalReplayer(JournalReader& reader, JournalHeader header);
  ~JournalReplayer() override;

  GameHost& WrapHost(GameHost& host) override;
  GameInput& WrapInput(GameInput& game) override;
  PictureSource& WrapPictures(PictureSource& pictures) override;
  PlayerPrompts& WrapPrompts(PlayerPrompts& prompts) override;
  void Paint(const std::function<void()>& paint) override;

  // Plays the journal's calls on the game its host built over this layer, up to
  // the end line, or until timer-1 message number until has returned.
  void Play(Game& game, CGlass& glass, CRecords* records, std::optional<int64_t> until = std::nullopt);

 private:
  class Host;
  class Pictures;
  class Prompts;
  // Thrown from inside the rules at the requested timer-1 message, caught by Play.
  struct UntilReached : std::exception {};

  static constexpr int kMaxDepth = 16;  // calls within the answers to prompts within calls

  [[nodiscard]] std::optional<JournalLine> Read();
  // The answer to what the rules ask now, which must be the next line.
  [[nodiscard]] JournalLine Answer(LineKind kind);
  // Calls until the line of the player's answer to a prompt.
  [[nodiscard]] JournalLine CallsUntil(LineKind answer);
  void Call(const JournalLine& line);
  void PaintOnce(bool erase);
  void TakeSettings();
  void CheckEnd(const JournalLine& line);
  // For a journal cut off: the --until that replays all it holds.
  [[nodiscard]] std::string UntilHint() const;

  JournalReader& reader_;
  JournalHeader header_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<Pictures> pictures_;
  std::unique_ptr<Prompts> prompts_;
  Game* game_ = nullptr;
  CGlass* glass_ = nullptr;
  CRecords* records_ = nullptr;
  std::optional<JournalLine> next_;  // a line read ahead
  std::pair<int, int> settings_;     // AllLevel, LevelNumber
  std::optional<int64_t> until_;
  int64_t timer1_ = 0;          // the timer-1 messages begun
  int64_t timer1Returned_ = 0;  // the highest number of one that returned
  int depth_ = 0;
  bool painting_ = false;
};
