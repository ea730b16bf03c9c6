// The command lines of the game and its tools, run as a shell runs them: each
// program's cases as one table of arguments, the exit status and the first
// line it prints.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "testing/RunProgram.h"
#include "testing/TempDirectory.h"

namespace {

// One command line and what it must give. Status 2 also makes ExpectCases check the hint that
// follows the error.
struct Case {
  std::vector<std::string> arguments;
  int status;
  std::string firstLine;  // of standard output, or of standard error when nothing went to standard output
  // Goes to the program's standard input; the default lets most rows leave it out.
  std::string input = {};
};

// A shell's view of one program, run in a fresh directory. The game gets no
// display, so anything that tried to open a window would fail.
void ExpectCases(const std::string& name, const std::string& path, const std::vector<Case>& cases) {
  TempDirectory dir;
  // For the cases that name a key file. All cases of one program share this directory, so what one
  // leaves there the next one finds.
  std::ofstream("keys.txt") << "1 0x100 0x27\n";
  for (const Case& c : cases) {
    // The command line as typed, so that a failure names the row it comes from.
    std::string shown = name;
    for (const std::string& argument : c.arguments) shown += " " + argument;
    SCOPED_TRACE(shown);
    // The bare names are variables to take away, LC_ALL=C is one to set: in the C locale the C
    // library's option messages stay in English with plain quotes, as the tables have them.
    const ProgramRun run =
        RunProgram(path, c.arguments, c.input, {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL=C"});
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    // Only as much is compared as the table gives, so a row can stop before the part that may
    // vary: "Usage: vordex" also accepts the longer usage line.
    EXPECT_EQ(run.FirstLineOfOutput().substr(0, c.firstLine.size()), c.firstLine) << run.out << run.err;
    // A bad command line is one line saying what, and where to read more.
    if (c.status == 2) {
      // Everything after the first line must be exactly the hint, so a further line of error fails
      // the case.
      EXPECT_EQ(run.err.substr(run.err.find('\n') + 1), "Try '" + name + " --help'.\n");
    }
  }
}

// "--vers" works because getopt_long takes an unambiguous beginning of a long option. "--help"
// answers as soon as it is met, so the bad option after it is never reported. "--record" without
// an argument and "--record=" with an empty one are different errors.
TEST(CommandLine, TheGameAnswersOnTheTerminalBeforeAnyWindow) {
  ExpectCases("vordex", VORDEX_GAME_PATH,
              {
                  {{"--help"}, 0, "Usage: vordex [OPTION...] [FILE]"},
                  {{"-h"}, 0, "Usage: vordex"},
                  {{"--version"}, 0, "vordex (Big Vordex) 1.0"},
                  {{"--vers"}, 0, "vordex (Big Vordex) 1.0"},
                  {{"--help", "--bogus"}, 0, "Usage: vordex"},
                  {{"--bogus"}, 2, "vordex: unrecognized option '--bogus'"},
                  {{"-x"}, 2, "vordex: invalid option -- 'x'"},
                  {{"--version=1"}, 2, "vordex: option '--version' doesn't allow an argument"},
                  {{"one", "two"}, 2, "vordex: one FILE at most, not also 'two'"},
                  {{"--record"}, 2, "vordex: option '--record' requires an argument"},
                  {{"--record="}, 2, "vordex: --record needs the name of the journal to write"},
              });
}

// The two key cases give the same input by different ways: 0x100 0x27 from the file and 256 39
// from standard input are the same numbers, so both must move the figure to the same FigureX. Some
// rows hold single options that are right in themselves but do not fit together, such as --until
// without --replay.
TEST(CommandLine, VordexSim) {
  ExpectCases("vordex-sim", VORDEX_SIM_PATH,
              {
                  {{"--help"}, 0, "Usage: vordex-sim [OPTION...]"},
                  {{"--version"}, 0, "vordex-sim (Big Vordex) 1.0"},
                  {{"--seed=5", "--ticks", "3", "--no-text"}, 0, R"({"TickCount": 3, )"},
                  {{"--ticks=1", "--no-text", "--keys=keys.txt"},
                   0,
                   R"({"TickCount": 1, "Score": 0, "Lines": 0, "Level": 1, "PlayTime": 0.000, "FigureX": 1,)"},
                  {{"--ticks=1", "--no-text", "--keys", "-"},
                   0,
                   R"({"TickCount": 1, "Score": 0, "Lines": 0, "Level": 1, "PlayTime": 0.000, "FigureX": 1,)",
                   "1 256 39\n"},
                  {{"--bogus"}, 2, "vordex-sim: unrecognized option '--bogus'"},
                  {{"--seed"}, 2, "vordex-sim: option '--seed' requires an argument"},
                  {{"--no-text=yes"}, 2, "vordex-sim: option '--no-text' doesn't allow an argument"},
                  {{"--seed", "x"}, 2, "vordex-sim: --seed wants a number from 0 to 4294967295, not 'x'"},
                  {{"--ticks=-3"}, 2, "vordex-sim: --ticks wants a number from 0 to 1000000000, not '-3'"},
                  {{"--period", "0"}, 2, "vordex-sim: --period wants a number from 1 to 1000, not '0'"},
                  {{"--keys", "."}, 2, "vordex-sim: --keys: '.' is a directory"},
                  {{"--keys", "missing.txt"}, 2, "vordex-sim: cannot read the key file '"},
                  {{"--keys", "-"}, 2, "vordex-sim: standard input:1: want TICK MESSAGE KEYCODE", "5 0x100\n"},
                  {{"stray"}, 2, "vordex-sim: unexpected argument 'stray'"},
                  {{"--record=a.vdj", "--replay=b.vdj"}, 2, "vordex-sim: --record and --replay do not go together"},
                  {{"--until=5"}, 2, "vordex-sim: --until goes with --replay"},
                  {{"--every=0"}, 2, "vordex-sim: --every wants a number from 1 to 1000000, not '0'"},
              });
}

// The failing rows are all refused while the arguments are read, so none of them needs a running
// game. A valid key after a bad --player or --delay does not help.
TEST(CommandLine, VordexSend) {
  ExpectCases(
      "vordex-send", VORDEX_SEND_PATH,
      {
          {{"--help"}, 0, "Usage: vordex-send [--player 1|2]"},
          {{"--version"}, 0, "vordex-send (Big Vordex) 1.0"},
          {{"--player=3", "press:left"}, 2, "vordex-send: --player must be 1 or 2, not '3'"},
          {{"--delay=soon", "press:left"}, 2, "vordex-send: --delay wants milliseconds from 0 to 3600000, not 'soon'"},
          {{"--timeout"}, 2, "vordex-send: option '--timeout' requires an argument"},
          {{"--frobnicate"}, 2, "vordex-send: unrecognized option '--frobnicate'"},
      });
}

// The zeros are built with an explicit length, since a plain literal would end at the first one,
// and reach the program through "--file=-". A directory given as the file ends with status 1, not
// 2: the command line itself is well formed, so no hint to --help is expected.
TEST(CommandLine, VordexRecords) {
  ExpectCases("vordex-records", VORDEX_RECORDS_PATH,
              {
                  {{"--help"}, 0, "Usage: vordex-records [--file PATH] [--json]"},
                  {{"--version"}, 0, "vordex-records (Big Vordex) 1.0"},
                  {{"--file=-", "--json"}, 0, R"({"file": "-", "records": [)", std::string(308, '\0')},
                  {{"--file", "."}, 1, "vordex-records: . is a directory"},
                  {{"--file"}, 2, "vordex-records: option '--file' requires an argument"},
                  {{"--json=yes"}, 2, "vordex-records: option '--json' doesn't allow an argument"},
                  {{"records.dat"}, 2, "vordex-records: unexpected argument 'records.dat' (a file goes after --file)"},
              });
}

}  // namespace
