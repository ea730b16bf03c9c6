// vordex-sim's journals: a game it records replays to the same JSON, a bad
// journal is one line of error and status 2, a replay out of step status 3,
// and the frames come out as a numbered sequence of pictures.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// What one run left behind: its exit status and everything it wrote to the two streams, copied out
// so that a later run cannot change it.
struct SimRun {
  int exitCode;
  std::string out;
  std::string err;
};

// Reads the whole file byte for byte. A file that cannot be opened reads as an empty string, not
// as an error.
std::string Slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// In the test's own directory, which also stands for the user's runtime directory Qt looks for.
SimRun Sim(const std::string& arguments) {
  // The shell started by std::system splits the arguments at spaces and makes both output files
  // afresh in the current directory, so each run overwrites the texts of the one before.
  const std::string command = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + fs::current_path().string() + " " +
                              VORDEX_SIM_PATH + " " + arguments + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  // The exit code means something only if the process ended by itself. One killed by a signal
  // gives -1, which equals none of the statuses the tests expect.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp("out.txt"), Slurp("err.txt")};
}

// The bottom row full and the field nearly full up to row 8: a burst, then a
// game over whose score of 100 beats a table of zeros and asks for the name.
void WriteCrowdedGame(const fs::path& dir) {
  fs::create_directories(dir);
  // 80 columns by 50 rows at 12 bytes a cell are 48,000 bytes, all zero until the loop marks the
  // filled cells.
  std::string cells(48'000, '\0');
  for (int y = 8; y < 50; ++y) {
    // Row 49 starts at column 0 and is full. Rows 8 and 9 leave columns 0 to 3 open, and rows 10
    // to 48 leave column 0 open, so none of those is complete.
    for (int x = y == 49 ? 0 : y < 10 ? 4 : 1; x < 80; ++x) {
      // Cells lie row by row: x 4 in row 8 is cell 644 and starts at byte 7728.
      const std::size_t at = static_cast<std::size_t>(y * 80 + x) * 12;
      cells[at] = static_cast<char>(0x80);
      cells[at + 4] = 1;
    }
  }
  // The unnamed streams close at the end of their statements, so the files are complete on disk
  // before a simulator starts.
  std::ofstream(dir / "save1.vdx", std::ios::binary) << cells;
  std::ofstream(dir / "records.dat", std::ios::binary) << std::string(308, '\0');
  // This goes to the current directory, not to dir. Each line is a tick, a message and a key code,
  // in hex or decimal: 256 is the same message as 0x100.
  std::ofstream("keys.txt") << "1 0x100 0x27\n30 0x101 0x27\n40 0x100 0x28\n400 256 0x50\n450 0 0\n";
}

// Records one crowded game before each test. The tests then replay its journal, or cut and edit
// copies of it.
class SimReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteCrowdedGame("game");
    // The fixed seed, tick count, key file and name leave nothing to vary between runs. If the
    // recording fails, the assertion below also keeps the test's body from running.
    recorded_ = Sim("--dir game --seed 5 --ticks 1500 --keys keys.txt --name Игрок --record game.vdj");
    ASSERT_EQ(recorded_.exitCode, 0) << recorded_.err;
    journal_ = Slurp("game.vdj");
  }

  // Constructed before SetUp runs, so the relative paths there already land in the test's own
  // directory.
  TempDirectory dir_{"vordex-sim-replay"};
  SimRun recorded_;
  std::string journal_;
};

TEST_F(SimReplay, AGameTheSimulatorRecordedReplaysToTheSameJson) {
  ASSERT_NE(journal_.find("\nname Игрок\n"), std::string::npos) << "the game asked for the name";
  const SimRun replayed = Sim("--replay game.vdj --dir replayed");
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  std::string expected = recorded_.out;
  // A replay's JSON has one field more than the recording's. It is put in before the last closing
  // brace, so whatever follows that brace stays in place.
  expected.insert(expected.rfind('}'), ", \"InStep\": true");
  EXPECT_EQ(replayed.out, expected);
  // The test puts nothing into "replayed" itself, so what the replay starts from has to come with
  // the journal.
  EXPECT_EQ(Slurp("replayed/save1.vdx"), Slurp("game/save1.vdx"));
  EXPECT_EQ(Slurp("replayed/records.dat"), Slurp("game/records.dat"));

  const SimRun elsewhere = Sim("--replay game.vdj");
  EXPECT_EQ(elsewhere.out, expected) << "in a directory of its own";
  EXPECT_FALSE(fs::exists("save1.vdx")) << "which it leaves nothing of";
}

// Lines of the journal's text that are exactly line.
std::size_t LinesOf(const std::string& text, const std::string& line) {
  // The newlines on both sides keep "t 1" from matching inside a longer line such as "t 10".
  // Neighbouring equal lines share a newline, so the search goes on one character after the
  // match's start; going on after its end would skip every second line of a run.
  const std::string whole = "\n" + line + "\n";
  std::size_t n = 0;
  for (std::size_t at = text.find(whole); at != std::string::npos; at = text.find(whole, at + 1)) ++n;
  return n;
}

// The name prompt held open two seconds: the journal has the timer messages
// it got between the game over's wait and the answer, and the replay counts
// them as the run did, also when it stops among them.
TEST_F(SimReplay, TheTimerMessagesUnderAnOpenPromptAreRecordedAndReplayed) {
  WriteCrowdedGame("held");
  const SimRun held =
      Sim("--dir held --seed 5 --ticks 1500 --keys keys.txt --name Игрок --prompt-open 2000 --record held.vdj");
  ASSERT_EQ(held.exitCode, 0) << held.err;
  const std::string journal = Slurp("held.vdj");
  // wait is the first character of the sleep line, while name is the newline before the name line.
  const std::size_t wait = journal.find("\nsleep 1000\n") + 1;
  const std::size_t name = journal.find("\nname Игрок\n", wait);
  ASSERT_NE(name, std::string::npos);
  const std::string before = journal.substr(0, wait);
  // Both ends keep their newline, the one before the sleep line and the one before the name line,
  // because LinesOf counts a line only between two of them.
  const std::string under = journal.substr(wait - 1, name + 2 - wait);
  // 2000 ms at 25 ms each are 80 messages, and the one already due makes 81.
  EXPECT_EQ(LinesOf(under, "t 1"), 81u) << "the one left due from the wait, then one every 25 ms";
  EXPECT_NE(held.out, recorded_.out) << "those ticks were counted";

  const SimRun replayed = Sim("--replay held.vdj --dir replayed");
  EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
  std::string expected = held.out;
  expected.insert(expected.rfind('}'), ", \"InStep\": true");
  EXPECT_EQ(replayed.out, expected);
  EXPECT_EQ(Slurp("replayed/records.dat"), Slurp("held/records.dat"));

  // --until counts in the journal's order: the game over's own tick ends after all of them.
  const std::size_t timer1 = LinesOf(before, "t 1");
  const std::size_t messages = timer1 + LinesOf(before, "t 2");
  // --until counts "t 1" lines, TickCount both timers. With 400 "t 1" and 10 "t 2" lines before
  // the wait, --until 440 stops at 450 ticks, inside the prompt. --until 400 names the tick that
  // holds the prompt, which ends only after all 81 messages, at 491.
  const std::pair<std::size_t, std::size_t> stops[] = {{timer1 + 40, messages + 40}, {timer1, messages + 81}};
  for (const auto& [until, tickCount] : stops) {
    const SimRun stopped = Sim("--replay held.vdj --until " + std::to_string(until));
    EXPECT_EQ(stopped.exitCode, 0) << stopped.err;
    EXPECT_EQ(stopped.out.find("{\"TickCount\": " + std::to_string(tickCount) + ","), 0u) << stopped.out;
  }

  // A game that ended while the prompt was open: the --until it names replays what there is.
  std::size_t cut = wait;
  // Each step moves cut just past one more "t 1" line, 4 characters with its newline, so the copy
  // ends on a whole line after 30 of them.
  for (int i = 0; i < 30; ++i) cut = journal.find("t 1\n", cut) + 4;
  std::ofstream("cut.vdj", std::ios::binary) << journal.substr(0, cut);
  const SimRun broken = Sim("--replay cut.vdj");
  EXPECT_EQ(broken.exitCode, 2);
  const std::string hint = "--until " + std::to_string(timer1 + 30) + " replays";
  EXPECT_NE(broken.err.find(hint), std::string::npos) << broken.err;
  EXPECT_EQ(Sim("--replay cut.vdj --until " + std::to_string(timer1 + 30)).exitCode, 0);
}

TEST_F(SimReplay, ABadJournalIsOneLineOfErrorAndStatusTwo) {
  // The header keeps its last newline, so lines can be appended to it directly.
  const std::string header = journal_.substr(0, journal_.find("\npicture") + 1);
  const std::string body = journal_.substr(header.size());
  const struct {
    const char* label;
    std::string journal;
    std::string error;
  } cases[] = {
      {"from a newer version", "vordex-journal 3\n" + journal_.substr(journal_.find('\n') + 1),
       "line 1: a journal of version 3, newer than this program reads (version 1)"},
      {"cut off in its header", header.substr(0, header.find("seed")), "line 4: the journal ends inside its header"},
      {"cut off inside a line", journal_.substr(0, journal_.size() - 3), "the journal is cut off inside this line"},
      {"garbled", header + "picture -\nt 1\nk 0x100 0x27 zero\n", "line 11: 'zero' is not a number"},
      {"huge", header + "picture -\n" + std::string(1 << 20, 'p') + "\n", "line 10: longer than 131072 bytes"},
      {"with base64 that does not decode", "vordex-journal 1\nfile save1.vdx AAAA=AAA\n",
       "line 2: the bytes of save1.vdx do not decode as base64"},
      {"without its end", journal_.substr(0, journal_.rfind("end ")), "the journal ends without its end line"},
      {"of period 0", header.substr(0, header.find("period")) + "period 0" + header.substr(header.find("\nheight")),
       "line 6: '0' is not a number from 1 to 2147483647 (period MS)"},
      {"of a negative period", header + "picture -\nperiod -5\n",
       "line 10: '-5' is not a number from 1 to 2147483647 (period MS)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::ofstream("bad.vdj", std::ios::binary) << c.journal;
    const SimRun run = Sim("--replay bad.vdj");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    // The message must begin with the program's name and the full path, although the argument was
    // a relative one.
    EXPECT_EQ(run.err.find("vordex-sim: " + (fs::current_path() / "bad.vdj").string() + ": "), 0u) << run.err;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    // The first newline is also the last character, so there is exactly one line and it is
    // finished.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
  const SimRun missing = Sim("--replay no-such.vdj");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read it"), std::string::npos) << missing.err;
  const SimRun directory = Sim("--replay game");
  EXPECT_EQ(directory.exitCode, 2);
  EXPECT_EQ(directory.err,
            "vordex-sim: " + (fs::current_path() / "game").string() + ": it is a directory, not a journal\n");
}

TEST_F(SimReplay, AReplayOutOfStepSaysWhereAndEndsWithStatusThree) {
  // Finds the first "h " line and writes the journal without it, so the replay meets another line
  // where that answer was recorded.
  const std::size_t first = journal_.find("\nh ") + 1;
  std::ofstream("edited.vdj", std::ios::binary)
      << journal_.substr(0, first) + journal_.substr(journal_.find('\n', first) + 1);
  // The newlines before the removed line, plus one, give its number, which now belongs to the line
  // that followed it.
  const int line = static_cast<int>(std::count(journal_.begin(), journal_.begin() + first, '\n')) + 1;
  const SimRun run = Sim("--replay edited.vdj");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.err.find("line " + std::to_string(line) + ": out of step: the journal has"), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("where the rules ask for the client height"), std::string::npos) << run.err;
  // Status 3 still comes with the JSON; only a journal that cannot be read leaves standard output
  // empty.
  EXPECT_NE(run.out.find("\"InStep\": false}"), std::string::npos) << run.out;
}

std::string FrameFile(const char* dir, long number) {
  // Enough for the longest long: 6 characters, 20 for sign and digits, 4 for the ending and the
  // closing zero make 31.
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06ld.png", number);
  return (fs::path(dir) / name).string();
}

// Counts whatever is in the directory, so it is the number of frames only while nothing else is
// written there.
long FilesIn(const char* dir) { return std::distance(fs::directory_iterator(dir), fs::directory_iterator()); }

TEST_F(SimReplay, FramesComeAsANumberedSequenceOfEveryNthPresent) {
  const SimRun all = Sim("--replay game.vdj --until 40 --frames all --png last.png");
  ASSERT_EQ(all.exitCode, 0) << all.err;
  const SimRun some = Sim("--replay game.vdj --until 40 --frames some --every 4");
  ASSERT_EQ(some.exitCode, 0) << some.err;
  const long presents = FilesIn("all");
  EXPECT_GE(presents, 40) << "a new frame for every tick that moves the figure, and the start's";
  for (long i = 1; i <= presents; ++i) EXPECT_TRUE(fs::exists(FrameFile("all", i))) << "no gap before " << i;
  EXPECT_EQ(Slurp(FrameFile("all", presents)), Slurp("last.png"));
  // Every fourth present starting with the first, rounded up: 41 presents give frames 1, 5, 9 and
  // so on to 41, which is 11 files. The second of them is therefore the fifth of the full
  // sequence.
  EXPECT_EQ(FilesIn("some"), (presents + 3) / 4);
  EXPECT_EQ(Slurp(FrameFile("some", 2)), Slurp(FrameFile("all", 5)));
}

}  // namespace
