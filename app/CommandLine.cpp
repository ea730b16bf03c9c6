/*
 * Holds the help text and passes it, translated, to ParseGameCommandLine, which does the parsing.
 */
#include "app/CommandLine.h"

#include <QCoreApplication>
#include <string>

#include "app/Translations.h"

namespace {

// QT_TRANSLATE_NOOP only marks the literal for the translation tools and leaves it as it is at run
// time. The lookup below has to name the same context, and an edit to this text changes the key
// that its translations are found by.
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

}  // namespace

// The text is looked up on every call, whether or not help is asked for, because the parser takes
// a finished string. toStdString makes it UTF-8.
CommandLine ParseCommandLine(int argc, char** argv, const Translations& translations) {
  return ParseGameCommandLine(argc, argv, translations.Translate("CommandLine", kUsage).toStdString());
}
