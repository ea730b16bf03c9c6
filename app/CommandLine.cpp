#include "app/CommandLine.h"

#include <QCoreApplication>
#include <span>
#include <string>
#include <vector>

#include "app/Translations.h"
#include "platform/OptionParser.h"

namespace {

constexpr const char* kUsage = QT_TRANSLATE_NOOP("CommandLine", R"(Usage: vordex [OPTION...] [FILE]

Big Vordex, a falling-block puzzle game. Steer the falling figures into the
glass with the arrow keys (up turns, down drops), P pauses, S and L save and
load the glass, F2 shows the ten best; a left click fits the window around
the glass, a right click opens the settings. FILE, when given, is opened as
the document, which holds no data.

Options
      --record FILE  write a journal of the run to FILE, from which vordex-sim
                     --replay plays the game again (VORDEX_RECORD=DIR in the
                     environment starts a new journal in DIR for every run)
  -h, --help         this text
      --version      the version

The game keeps records.dat and save1.vdx in the directory it is started in;
vordex-play starts it in ${XDG_DATA_HOME:-~/.local/share}/vordex. Qt's own
settings come from its environment (WAYLAND_DISPLAY, DISPLAY,
QT_QPA_PLATFORM). More in the manual: man 6 vordex.

Exit status: 0 the window was closed (or the game ended on SIGTERM, SIGINT,
SIGHUP or SIGUSR1), 1 FILE or the journal could not be opened, or no display
could be, 2 bad arguments.
)");

enum OptionId : int {
  kRecord = 256,
};

// The game's own options, besides --help and --version.
constexpr option kOptions[] = {
    {"record", required_argument, nullptr, kRecord},
};

}  // namespace

CommandLine ParseCommandLine(int argc, char** argv, const Translations& translations) {
  const std::string usage = translations.Translate("CommandLine", kUsage).toStdString();
  const OptionParser parser("vordex", usage, kOptions);
  CommandLine command;
  try {
    const std::optional<std::vector<std::string>> operands =
        parser.Parse(argc, argv, [&command](int id, const char* value) {
          if (id != kRecord) return;
          if (*value == '\0') throw UsageError{"--record needs the name of the journal to write"};
          command.journal = value;
        });
    if (!operands) {
      command.exitStatus = 0;
      return command;
    }
    if (operands->size() > 1) throw UsageError{"one FILE at most, not also '" + (*operands)[1] + "'"};
    if (!operands->empty()) command.document = operands->front();
  } catch (const UsageError& error) {
    command.exitStatus = parser.Report(error);
  }
  return command;
}
