// Games of the headless host recorded through the recorder and replayed
// through the replayer: the replay reaches the recorded state, and a journal
// that does not fit the rules stops it at the line where they part.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "headless/HeadlessHost.h"
#include "headless/JournalReplay.h"
#include "records/RecordPrompts.h"
#include "replay/GameRecorder.h"
#include "replay/JournalReplayer.h"
#include "testing/PaintedHost.h"
#include "testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A field of blocks of one colour, and a records table of ten zero scores, so any score enters it.
void WriteFiles(const std::vector<std::pair<int, int>>& rows) {
  std::string cells(48'000, '\0');
  for (const auto& [y, fromX] : rows) {
    for (int x = fromX; x < 80; ++x) {
      const std::size_t at = static_cast<std::size_t>(y * 80 + x) * 12;
      cells[at] = static_cast<char>(0x80);
      cells[at + 4] = 1;
    }
  }
  std::ofstream("save1.vdx", std::ios::binary) << cells;
  std::ofstream("records.dat", std::ios::binary) << std::string(308, '\0');
}

struct Scenario {
  const char* label;
  std::vector<std::pair<int, int>> rows;  // full from that column on
  int64_t ticks;
  bool close;  // the frame is asked to close at the end
};

// The bottom row full: the first lock clears it (a burst, 100 points), and the window is closed with that score.
// The field nearly full up to row 8: a game over soon after, whose score asks for a name.
const std::vector<Scenario> kScenarios = {
    {"ClearedThenClosed", {{49, 0}}, 1500, true},
    {"EndedWithAName",
     [] {
       std::vector<std::pair<int, int>> rows{{49, 0}};
       for (int y = 8; y < 49; ++y) rows.emplace_back(y, y < 10 ? 4 : 1);
       return rows;
     }(),
     1200, false},
};

// Keys on the channel: right, a drop, a turn, P, and a record of no key that resumes.
void PlayScript(HeadlessHost& host, int64_t ticks) {
  const struct {
    int64_t tick;
    RemoteKeyMessage record;
  } keys[] = {{1, {256, 0x27, 0}},   {30, {257, 0x27, 0}},  {40, {256, 0x28, 0}},
              {200, {256, 0x26, 0}}, {400, {256, 0x50, 0}}, {450, {0, 0, 0}}};
  for (const auto& key : keys) {
    if (key.tick > ticks) break;
    host.RunUntilTimer1(key.tick - 1);
    host.QueueKeyRecord(key.record);
  }
  host.RunUntilTimer1(ticks);
}

struct Played {
  std::string end;  // the end line of the game's state
  std::string snapshot;
  std::string records;
};

// Plays the scenario on its files in the current directory, through layer when one is given.
Played Play(const Scenario& scenario, GameLayer* layer, std::optional<int64_t> ticks = std::nullopt) {
  Played played;
  {
    HeadlessHost::Options options = PaintedOptions();
    options.seed = 5;
    options.name = "\xC2\xE0\xF1\xFF";
    options.layer = layer;
    options.log = false;
    options.pixels = false;  // the same game: the painter's draws are taken
    HeadlessHost host(options);
    PlayScript(host, ticks.value_or(scenario.ticks));
    if (scenario.close && !ticks) {
      if (layer != nullptr) layer->Closing();
      static_cast<void>(ConfirmClose(host.Glass(), *host.Records(), host.Prompts()));
    }
    played.end = FormatLine(EndLine(host.GetGame(), host.Glass()));
  }
  played.snapshot = Slurp("save1.vdx");
  played.records = Slurp("records.dat");
  return played;
}

class RecordReplay : public ::testing::TestWithParam<Scenario> {
 protected:
  void SetUp() override {
    TempDirectory dir("vordex-record");
    WriteFiles(GetParam().rows);
    auto [recorder, error] = GameRecorder::Create((root_.Path() / "game.vdj").string());
    ASSERT_TRUE(recorder) << error;
    recorded_ = Play(GetParam(), recorder.get());
    recorder.reset();
    journal_ = Slurp(root_.Path() / "game.vdj");
  }

  // Replays the text as a journal in a fresh directory.
  Played Replay(const std::string& journal, std::optional<int64_t> until = std::nullopt) {
    const fs::path file = root_.Path() / "edited.vdj";
    std::ofstream(file, std::ios::binary) << journal;
    TempDirectory dir("vordex-replay");
    Played played;
    {
      HeadlessHost::Options options = PaintedOptions();
      options.pixels = false;
      JournalReplay replay(file.string(), options);
      replay.Run(until);
      played.end = FormatLine(EndLine(replay.Host().GetGame(), replay.Host().Glass()));
    }
    played.snapshot = Slurp("save1.vdx");
    played.records = Slurp("records.dat");
    return played;
  }

  // The number of the replay's line where it went out of step, or 0.
  int OutOfStepAt(const std::string& journal) {
    try {
      static_cast<void>(Replay(journal));
    } catch (const JournalReplayer::OutOfStep& error) {
      return error.Line();
    }
    return 0;
  }

  TempDirectory root_{"vordex-journals"};
  Played recorded_;
  std::string journal_;
};

TEST_P(RecordReplay, RecordingChangesNothingInTheGame) {
  TempDirectory dir;
  WriteFiles(GetParam().rows);
  const Played plain = Play(GetParam(), nullptr);
  EXPECT_EQ(plain.end, recorded_.end);
  EXPECT_EQ(plain.snapshot, recorded_.snapshot);
  EXPECT_EQ(plain.records, recorded_.records);
}

TEST_P(RecordReplay, TheReplayReachesTheRecordedGameBitForBit) {
  for (const char* kind : {"\nclock ", "\nsleep 1\n", "\nname Вася\n", "\nk 0x100 0x27 0x0\n", "\ncheck "}) {
    EXPECT_NE(journal_.find(kind), std::string::npos) << "the game reaches " << kind;
  }
  const Played replayed = Replay(journal_);
  EXPECT_EQ(replayed.end, recorded_.end);
  EXPECT_EQ(replayed.snapshot, recorded_.snapshot);
  EXPECT_EQ(replayed.records, recorded_.records);
}

TEST_P(RecordReplay, UntilStopsAfterThatManyTimerMessages) {
  TempDirectory dir;
  WriteFiles(GetParam().rows);
  EXPECT_EQ(Replay(journal_, 300).end, Play(GetParam(), nullptr, 300).end);
}

// Each answer the rules get, taken out where it first comes: the replay stops
// at that line, since the rules then ask for it and find the line after it.
// (Out of a run of equal answers, such as the sleeps of a burst, taking any one
// is taking the last.)
TEST_P(RecordReplay, AJournalWithAnAnswerTakenOutStopsAtItsLine) {
  const std::vector<std::string> lines = LinesOf(journal_);
  for (const char* answer : {"picture ", "k ", "h ", "r ", "clock ", "sleep ", "sound ", "name ", "leave "}) {
    std::size_t at = 8;  // after the header
    while (at < lines.size() && !(lines[at].starts_with(answer) && lines[at + 1] != lines[at])) ++at;
    if (at == lines.size()) continue;
    std::vector<std::string> edited = lines;
    edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(at));
    EXPECT_EQ(OutOfStepAt(Join(edited)), static_cast<int>(at) + 1) << answer;
  }
}

// Calls and answers the rules take the same way but that change the game: the
// replay finds out at the next check of the random state, or at the end.
TEST_P(RecordReplay, AChangedGameIsFoundOutByItsRandomStateOrItsEnd) {
  const std::vector<std::string> lines = LinesOf(journal_);
  const auto first = [&lines](const std::string& start) {
    std::size_t at = 8;
    while (!lines[at].starts_with(start)) ++at;
    return at;
  };
  struct Edit {
    const char* label;
    std::size_t at;
    std::vector<std::string> replacement;
  };
  const Edit edits[] = {
      {"a paint of the window system taken out", first("p"), {}},
      {"another key on the channel", first("k 0x100 0x27"), {"k 0x100 0x25 0x0"}},
      {"another level before a tick", first("t 1"), {"settings 0 7", "t 1"}},
      {"another end", lines.size() - 1, {[&lines] {
         JournalLine end = ParseLine(lines.back(), 1);
         end.numbers[1] += 100;
         return FormatLine(end);
       }()}},
  };
  for (const Edit& edit : edits) {
    std::vector<std::string> edited = lines;
    edited.erase(edited.begin() + static_cast<std::ptrdiff_t>(edit.at));
    edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(edit.at), edit.replacement.begin(),
                  edit.replacement.end());
    EXPECT_GT(OutOfStepAt(Join(edited)), static_cast<int>(edit.at)) << edit.label;
  }
}

TEST_P(RecordReplay, AJournalCutOffIsABadJournal) {
  const std::vector<std::string> lines = LinesOf(journal_);
  std::size_t tick = 8;
  while (lines[tick] != "t 1") ++tick;
  const struct {
    std::size_t keep;
    const char* error;
  } cases[] = {
      {tick + 1, "the journal ends where the rules ask for a key record"},
      {tick,
       "the journal ends without its end line: the game did not end cleanly (--until 0 replays the timer-1 "
       "messages it holds)"},
  };
  for (const auto& c : cases) {
    try {
      static_cast<void>(Replay(Join({lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(c.keep)})));
      ADD_FAILURE() << c.error;
    } catch (const JournalError& error) {
      EXPECT_EQ(error.Line(), static_cast<int>(c.keep) + 1);
      EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Games, RecordReplay, ::testing::ValuesIn(kScenarios),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
