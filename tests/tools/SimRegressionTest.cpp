#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testing/TempDirectory.h"

namespace {

struct SimRun {
  int exitCode;
  std::string out;
  std::string err;
};

[[nodiscard]] std::string Slurp(const std::string& file) {
  std::ifstream in(file);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// environment: NAME=VALUE words put before the command.
[[nodiscard]] SimRun Sim(const std::string& arguments, const std::string& environment = "") {
  const std::string command =
      "QT_QPA_PLATFORM=offscreen " + environment + " " + VORDEX_SIM_PATH + " " + arguments + " >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp("out.txt"), Slurp("err.txt")};
}

// Moves, a drop, turns, a pause by key and a resume by a record of no key.
constexpr const char* kKeys = R"(# tick message keycode
1 0x100 0x27
30 0x101 0x27
40 0x100 0x28
200 0x100 0x26
210 0x100 0x25
215 0x101 0x25
400 256 0x50   # P pauses
450 0 0        # any record resumes
)";

// Row 49 full, to be cleared with a burst at the first lock; rows 8 to 48 nearly
// full, so the figures that fall in column 0 without keys soon end the game.
void WriteCrowdedField(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::string cells(48'000, '\0');
  auto put = [&cells](int x, int y) {
    const std::size_t at = static_cast<std::size_t>(y * 80 + x) * 12;
    cells[at] = static_cast<char>(0x80);
    cells[at + 1] = static_cast<char>(0x40 + y);
    cells[at + 4] = 1;
  };
  for (int x = 0; x < 80; ++x) put(x, 49);
  for (int y = 8; y < 49; ++y) {
    for (int x = y < 10 ? 4 : 1; x < 80; ++x) put(x, y);
  }
  std::ofstream(dir / "save1.vdx", std::ios::binary) << cells;
}

TEST(SimRegression, WholeGamesArePinned) {
  TempDirectory dir;
  std::ofstream("keys.txt") << kKeys;
  WriteCrowdedField("run3");
  struct Case {
    const char* arguments;
    const char* result;
  };
  const Case cases[] = {
      {"--dir run1 --ticks 4000 --seed 1",
       R"({"TickCount": 4009, "Score": 0, "Lines": 0, "Level": 1, "PlayTime": 95.000, "FigureX": 0, "FigureY": 22, "Width": 2, "Color": 10624640, "Style": 3, "SubStep": 0, "GamesOver": 0, "RandState": 461634615})"},
      {"--dir run2 --ticks 3000 --seed 77 --keys keys.txt --period 10 --all-level 0 --level-number 4 --client-h 300",
       R"({"TickCount": 3002, "Score": 0, "Lines": 0, "Level": 4, "PlayTime": 70.000, "FigureX": 8, "FigureY": 27, "Width": 3, "Color": 1750092, "Style": 4, "SubStep": 6, "GamesOver": 0, "RandState": 2254492678})"},
      {"--dir run3 --ticks 1000 --seed 5 --name Игрок",
       R"({"TickCount": 1002, "Score": 0, "Lines": 0, "Level": 1, "PlayTime": 21.000, "FigureX": 0, "FigureY": 14, "Width": 3, "Color": 7254216, "Style": 4, "SubStep": 0, "GamesOver": 1, "RandState": 2637926751})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const SimRun run = Sim(c.arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, std::string(c.result) + "\n");
  }
}

// A record for TICK is read by timer-1 message TICK itself: a right key-down moves the first
// figure (at column 0) at once; a left one is refused by the wall.
TEST(SimRegression, KeyRecordsArriveJustBeforeTheirTimerMessage) {
  TempDirectory dir;
  struct Case {
    const char* keys;
    int ticks;
    const char* figureX;
  };
  constexpr Case kCases[] = {
      {"1 0x100 0x27\n", 1, "\"FigureX\": 1,"},
      {"2 256 39  # right\n", 1, "\"FigureX\": 0,"},
      {"2 256 39  # right\n", 2, "\"FigureX\": 1,"},
      {"1 0x100 0x25\n", 2, "\"FigureX\": 0,"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.keys << " ticks " << c.ticks);
    std::ofstream("keys.txt", std::ios::trunc) << c.keys;
    const SimRun run = Sim("--dir run --no-text --keys keys.txt --ticks " + std::to_string(c.ticks));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(c.figureX), std::string::npos) << run.out;
  }
}

TEST(SimRegression, WritesTheFinalCellsAndFrame) {
  TempDirectory dir;
  const SimRun run = Sim("--dir work --ticks 600 --seed 3 --out cells.vdx --png frame.png");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(std::filesystem::file_size("cells.vdx"), 48'000u);
  EXPECT_GT(std::filesystem::file_size("frame.png"), 100u);
  EXPECT_EQ(std::filesystem::file_size("work/save1.vdx"), 48'000u);
  EXPECT_EQ(std::filesystem::file_size("work/records.dat"), 308u);
}

// Without --dir a run works in a temporary directory of its own, so an earlier
// run's save1.vdx and records.dat cannot change the next one; it leaves
// nothing behind, neither where it was started nor in the temporary directory.
TEST(SimRegression, WithoutADirectoryTheSameOptionsGiveTheSameResult) {
  TempDirectory dir;
  std::filesystem::create_directory("tmp");
  std::filesystem::create_directory("run");  // Qt's runtime directory, so Qt puts nothing into tmp
  std::filesystem::permissions("run", std::filesystem::perms::owner_all);
  const std::string arguments = "--seed 7 --ticks 3000 --no-text";
  const std::string environment =
      "TMPDIR=" + (dir.Path() / "tmp").string() + " XDG_RUNTIME_DIR=" + (dir.Path() / "run").string();
  const SimRun first = Sim(arguments, environment);
  const SimRun second = Sim(arguments, environment);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(second.out, first.out);
  EXPECT_TRUE(std::filesystem::is_empty("tmp"));
  for (const char* file : {"save1.vdx", "records.dat"}) EXPECT_FALSE(std::filesystem::exists(file)) << file;

  // With --dir the files stay and the next run starts from them.
  const SimRun kept = Sim("--dir work " + arguments);
  EXPECT_EQ(kept.out, first.out);
  EXPECT_NE(Sim("--dir work " + arguments).out, first.out);
}

}  // namespace
