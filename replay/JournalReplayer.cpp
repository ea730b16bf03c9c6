/*
 * Drives the game from a recorded journal and compares what the game does with what was recorded.
 * Play reads lines and hands each to Call, which calls into the game; while that call runs, the
 * game's questions come back through Host, Pictures and Prompts, which take their answers from the
 * same stream of lines. One cursor, the reader plus the line held in next_, therefore serves both
 * directions, and every line must be consumed exactly where it was recorded. WrapHost and
 * WrapPrompts have to run before Play, since Call uses host_ and prompts_ without a test.
 */
#include "replay/JournalReplayer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "game/Game.h"
#include "game/GameHost.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "platform/Surface.h"
#include "records/PlayerPrompts.h"
#include "records/RecordPrompts.h"
#include "render/PictureSource.h"

namespace {

[[nodiscard]] std::string Shown(const JournalLine& line) { return "'" + Printable(FormatLine(line), 60) + "'"; }

// Settings and Period are left out although the header has them: they may also come later, and
// Call handles both before it asks this.
[[nodiscard]] bool IsHeader(LineKind kind) {
  switch (kind) {
    case LineKind::Version:
    case LineKind::File:
    case LineKind::Seed:
    case LineKind::Height:
    case LineKind::Player:
      return true;
    default:
      return false;
  }
}

// Relies on the enum's order: Key is the first answer and everything after it is one too. A new
// kind of call has to be declared before Key.
[[nodiscard]] bool IsAnswer(LineKind kind) { return kind >= LineKind::Key; }

}  // namespace

JournalReplayer::OutOfStep::OutOfStep(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": out of step: " + message), line_(line) {}

// The answers come from the journal; what has none is the host's to do.
class JournalReplayer::Host final : public GameHost {
 public:
  Host(JournalReplayer& replayer, GameHost& host) : replayer_(replayer), host_(host) {}

  void Repaint(bool erase) override {
    // The recorded flag has to match the one asked for now, whatever non-zero number stands for
    // true.
    const JournalLine line = replayer_.Answer(LineKind::Repaint);
    if ((line.numbers[0] != 0) != erase) {
      throw OutOfStep(line.number, std::string("the journal has ") + Shown(line) +
                                       " where the rules ask for a repaint " + (erase ? "with" : "without") +
                                       " erasing");
    }
    // The second number is how many paints this one request led to: 0 paints nothing, 2 paints
    // twice.
    for (int64_t i = 0; i < line.numbers[1]; ++i) replayer_.PaintOnce(erase);
  }
  ScopedWindowSurface AcquireWindowSurface() override { return host_.AcquireWindowSurface(); }
  // Takes a line from the journal although it is const: the constness covers the reference, not
  // the replayer behind it. Each call uses up one answer, so an extra call puts the replay out of
  // step.
  int ClientHeight() const override { return static_cast<int>(replayer_.Answer(LineKind::ClientHeight).numbers[0]); }
  void SetTitle(const std::string& title) override { host_.SetTitle(title); }
  void PlaySound(const char* file) override {
    // The line is taken and compared before the host acts, so a mismatch stops the replay before
    // the wrong sound plays. Sleep works the same way.
    const JournalLine line = replayer_.Answer(LineKind::Sound);
    if (line.word != file) {
      throw OutOfStep(line.number, "the journal has " + Shown(line) + " where the rules play " + file);
    }
    host_.PlaySound(file);
  }
  void Sleep(int milliseconds) override {
    const JournalLine line = replayer_.Answer(LineKind::Sleep);
    if (line.numbers[0] != milliseconds) {
      throw OutOfStep(line.number, "the journal has " + Shown(line) + " where the rules sleep " +
                                       std::to_string(milliseconds) + " ms");
    }
    host_.Sleep(milliseconds);
  }
  uint32_t TickCount() const override { return static_cast<uint32_t>(replayer_.Answer(LineKind::Clock).numbers[0]); }
  void OfferRecord() override { host_.OfferRecord(); }
  void FitFrameToGlass() override { host_.FitFrameToGlass(); }
  int AllLevel() const override {
    // Settings have no answer line of their own. Any change recorded at this point is applied
    // first, then the current pair is read.
    replayer_.TakeSettings();
    return replayer_.settings_.first;
  }
  int LevelNumber() const override {
    replayer_.TakeSettings();
    return replayer_.settings_.second;
  }
  std::optional<RemoteKeyMessage> ReadKeyRecord() override {
    const JournalLine line = replayer_.Answer(LineKind::Key);
    if (line.none) return std::nullopt;
    return RemoteKeyMessage{static_cast<uint32_t>(line.numbers[0]), static_cast<uint32_t>(line.numbers[1]),
                            static_cast<uint32_t>(line.numbers[2])};
  }
  int PlayerNumber() const override { return replayer_.header_.player; }

  GameHost& Inner() { return host_; }

 private:
  JournalReplayer& replayer_;
  GameHost& host_;
};

// A picture of the recorded size stands for the one the window loaded: its
// pixels never reach a frame.
class JournalReplayer::Pictures final : public PictureSource {
 public:
  explicit Pictures(JournalReplayer& replayer) : replayer_(replayer) {}

  bool Next(Surface& store) override {
    // A line marked none reports that no picture came and leaves store as it was.
    const JournalLine line = replayer_.Answer(LineKind::Picture);
    if (line.none) return false;
    store = Surface(static_cast<int>(line.numbers[0]), static_cast<int>(line.numbers[1]));
    return true;
  }

 private:
  JournalReplayer& replayer_;
};

// While a prompt waits for the player, the window goes on delivering calls.
class JournalReplayer::Prompts final : public PlayerPrompts {
 public:
  explicit Prompts(JournalReplayer& replayer) : replayer_(replayer) {}

  std::string AskName() override { return replayer_.CallsUntil(LineKind::Name).bytes; }
  bool AskLeave() override { return replayer_.CallsUntil(LineKind::Leave).numbers[0] != 0; }

 private:
  JournalReplayer& replayer_;
};

// settings_ is filled from header_, not from the parameter, which has been moved from by then.
// This works because header_ is declared before settings_.
JournalReplayer::JournalReplayer(JournalReader& reader, JournalHeader header)
    : reader_(reader), header_(std::move(header)), settings_{header_.allLevel, header_.levelNumber} {}

// Defined here, where Host, Pictures and Prompts are complete, as their unique_ptr members need to
// destroy them.
JournalReplayer::~JournalReplayer() = default;

GameHost& JournalReplayer::WrapHost(GameHost& host) {
  host_ = std::make_unique<Host>(*this, host);
  return *host_;
}

GameInput& JournalReplayer::WrapInput(GameInput& game) { return game; }

PictureSource& JournalReplayer::WrapPictures(PictureSource& /*pictures*/) {
  pictures_ = std::make_unique<Pictures>(*this);
  return *pictures_;
}

PlayerPrompts& JournalReplayer::WrapPrompts(PlayerPrompts& /*prompts*/) {
  prompts_ = std::make_unique<Prompts>(*this);
  return *prompts_;
}

// Only the paints of the journal: the host's own (its start) were the window's
// too, and the journal has them where they came.
void JournalReplayer::Paint(const std::function<void()>& paint) {
  if (painting_) paint();
}

// Goes to the wrapped host, because Host::Repaint would demand a Repaint line. painting_ is set
// only around this call, so Paint lets through what the host paints during it and drops the rest.
void JournalReplayer::PaintOnce(bool erase) {
  painting_ = true;
  host_->Inner().Repaint(erase);
  painting_ = false;
}

// A line read ahead by TakeSettings goes out first, and next_ is emptied in the same step so it
// cannot be delivered twice.
std::optional<JournalLine> JournalReplayer::Read() {
  if (next_) return std::exchange(next_, std::nullopt);
  return reader_.Next();
}

// Running out of lines is a JournalError, while a line of another kind is an OutOfStep: the first
// says the journal is incomplete, the second that the game took a different path.
JournalLine JournalReplayer::Answer(LineKind kind) {
  std::optional<JournalLine> line = Read();
  if (!line) {
    throw JournalError(reader_.LineNumber(), std::string("the journal ends where the rules ask for ") + Describe(kind));
  }
  if (line->kind != kind) {
    throw OutOfStep(line->number, "the journal has " + Shown(*line) + " where the rules ask for " + Describe(kind));
  }
  return std::move(*line);
}

// A settings line stands just before the ask that first saw the new values.
void JournalReplayer::TakeSettings() {
  while (true) {
    // Reads one line too far on purpose. With a Settings line of 1 and 5 followed by a Clock line,
    // settings_ becomes {1, 5} and the Clock line waits in next_ for the question it answers. At
    // the end of the journal next_ stays empty.
    next_ = Read();
    if (!next_ || next_->kind != LineKind::Settings) return;
    Call(*std::exchange(next_, std::nullopt));
  }
}

JournalLine JournalReplayer::CallsUntil(LineKind answer) {
  // Call can enter the game, which can open another prompt and come back here, so the journal
  // decides how deep the stack goes. Sixteen levels may be open at once; the seventeenth is
  // refused.
  if (depth_ == kMaxDepth) {
    throw JournalError(reader_.LineNumber(),
                       "prompts within calls within prompts nest deeper than " + std::to_string(kMaxDepth));
  }
  ++depth_;
  while (true) {
    std::optional<JournalLine> line = Read();
    if (!line) {
      throw JournalError(reader_.LineNumber(), std::string("the journal ends where the player is asked for ") +
                                                   Describe(answer) + " (" + UntilHint() + ")");
    }
    if (line->kind == answer) {
      --depth_;
      return std::move(*line);
    }
    // An answer of the wrong kind also lands here, and Call rejects it as out of step.
    Call(*line);
  }
}

void JournalReplayer::Call(const JournalLine& line) {
  Game& game = *game_;
  switch (line.kind) {
    case LineKind::Tick: {
      // Numbered in the journal's order: a game over's tick before those under its prompt, which return first.
      const int64_t number = line.numbers[0] == 1 ? ++timer1_ : 0;
      game.Tick(static_cast<int>(line.numbers[0]));
      if (number == 0) return;
      // If message 3 opens a prompt under which 4 and 5 run, those return first and set this to 5;
      // max keeps it there when 3 returns.
      timer1Returned_ = std::max(timer1Returned_, number);
      // Compared with this call's own number, since nested messages may have moved timer1_ on. The
      // exception unwinds the game and any open prompts up to Play.
      if (number == until_) throw UntilReached{};
      return;
    }
    case LineKind::KeyDown:
      return game.KeyDown(static_cast<uint32_t>(line.numbers[0]));
    case LineKind::KeyUp:
      return game.KeyUp(static_cast<uint32_t>(line.numbers[0]));
    case LineKind::Char:
      return game.Char(static_cast<unsigned>(line.numbers[0]));
    case LineKind::FocusOut:
      return game.KillFocus();
    case LineKind::Paint:
      return PaintOnce(true);
    case LineKind::Fit:
      return host_->Inner().FitFrameToGlass();
    case LineKind::Settings:
      settings_ = {static_cast<int>(line.numbers[0]), static_cast<int>(line.numbers[1])};
      return;
    case LineKind::Period:
    case LineKind::Command:
      return;  // nothing the rules see: the journal's timer messages and settings lines carry their effects
    case LineKind::Close:
      // The result is dropped: the replay goes on with the next line whichever way the player
      // answered.
      if (records_ != nullptr) static_cast<void>(ConfirmClose(*glass_, *records_, *prompts_));
      return;
    case LineKind::Check:
      // Catches a drift in the random sequence at the recorded point, before it shows up as a
      // different figure or score.
      if (Random::State() != static_cast<uint32_t>(line.numbers[0])) {
        throw OutOfStep(line.number, "the window's random state here was " + std::to_string(line.numbers[0]) +
                                         ", the replay's is " + std::to_string(Random::State()));
      }
      return;
    case LineKind::End:
      // Play handles the End line itself, so one that arrives here was read while a prompt was
      // still waiting.
      throw OutOfStep(line.number, "the journal ends the game where the rules wait for the player's answer");
    default:
      break;
  }
  if (IsHeader(line.kind)) throw JournalError(line.number, std::string(Describe(line.kind)) + " belongs to the header");
  if (IsAnswer(line.kind)) {
    throw OutOfStep(line.number, "the journal has " + Shown(line) + " where the rules ask for nothing");
  }
}

// Uses the messages that returned, not those begun: if the journal stops in a prompt under message
// 7 after 8 and 9 returned, the hint says 9, which a new replay can reach.
std::string JournalReplayer::UntilHint() const {
  return "--until " + std::to_string(timer1Returned_) + " replays the timer-1 messages it holds";
}

void JournalReplayer::CheckEnd(const JournalLine& line) {
  // The order has to match the numeric fields EndLine fills, since the index picks both the name
  // and the number.
  static constexpr const char* kNames[] = {"TickCount", "Score", "Lines", "Level", "FigureX", "FigureY", "RandState"};
  const JournalLine replayed = EndLine(*game_, *glass_);
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (replayed.numbers[i] != line.numbers[i]) {
      throw OutOfStep(line.number, std::string("the window ended with ") + kNames[i] + " " +
                                       std::to_string(line.numbers[i]) + ", the replay with " +
                                       std::to_string(replayed.numbers[i]));
    }
  }
  // Compared exactly, with no tolerance. Seventeen significant digits are enough to tell any two
  // different doubles apart in the message.
  if (replayed.playTime != line.playTime) {
    char message[128];
    std::snprintf(message, sizeof message, "the window ended with PlayTime %.17g, the replay with %.17g", line.playTime,
                  replayed.playTime);
    throw OutOfStep(line.number, message);
  }
}

void JournalReplayer::Play(Game& game, CGlass& glass, CRecords* records, std::optional<int64_t> until) {
  game_ = &game;
  glass_ = &glass;
  records_ = records;
  until_ = until;
  // Numbers only grow, so a message already begun would never match again and the replay would run
  // to the end line. An until of 0 returns before any line is read.
  if (until_ && *until_ <= timer1_) return;
  try {
    while (true) {
      std::optional<JournalLine> line = Read();
      if (!line) {
        throw JournalError(reader_.LineNumber(),
                           "the journal ends without its end line: the game did not end cleanly (" + UntilHint() + ")");
      }
      if (line->kind != LineKind::End) {
        Call(*line);
        continue;
      }
      CheckEnd(*line);
      // The end line must be the last one; blank lines and comments after it do not count, as the
      // reader skips them.
      if (const std::optional<JournalLine> after = Read()) {
        throw JournalError(after->number, "a line after the end of the game");
      }
      return;
    }
  } catch (const UntilReached&) {
  }
}
