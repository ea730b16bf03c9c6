/*
 * Turns the argument list of the Windows program into the argc and argv pair that
 * ParseGameCommandLine takes, and passes this program's help text along with it.
 */
#include "app/win32/CommandLine.h"

#include <string>

namespace {

constexpr const char* kUsage = R"(Usage: vordex [OPTION...] [FILE]

Big Vordex, a falling-block puzzle game. Steer the falling figures into the
glass with the arrow keys (up turns, down drops), P pauses, S and L save and
load the glass, F2 shows the ten best; a left click fits the window around
the glass, a right click opens the settings. FILE, when given, is opened as
the document, which holds no data.

Options
      --record FILE  write a journal of the run to FILE, from which vordex-sim
                     --replay plays the game again
  -h, --help         this text
      --version      the version

The game keeps records.dat and save1.vdx in the folder it is started in, and
its settings under HKEY_CURRENT_USER\Software\VordexMFC.

Exit status: 0 the window was closed, 1 FILE or the journal could not be
opened, 2 bad arguments.
)";

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  // getopt wants argv as C keeps it: writable strings and a null at the end.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  // These pointers reach into the strings of copies, so copies must not grow or change from here
  // until the parser returns.
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  // The count leaves out the closing null: for "vordex --help" it is 2, while argv holds three
  // entries.
  return ParseGameCommandLine(static_cast<int>(copies.size()), argv.data(), kUsage);
}
