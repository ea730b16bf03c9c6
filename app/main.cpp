#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/CommandLine.h"
#include "app/DisplayChoice.h"
#include "app/Recording.h"
#include "app/SystemDisplayProbe.h"
#include "app/TerminationSignals.h"
#include "app/Translations.h"
#include "app/VordexMFCApp.h"
#include "replay/GameRecorder.h"

namespace {

// A frame reaches the X server as the few pixels that changed. Sent through
// the socket they cost less than through Qt's shared memory, which waits for
// the server before each paint, so that is the game's default. A value the
// player gives wins, with QT_XCB_NO_MITSHM=0 (or empty) keeping the shared
// memory: Qt itself would take any value as "off".
void ChooseXTransport() {
  const char* value = std::getenv("QT_XCB_NO_MITSHM");
  if (value == nullptr) {
    setenv("QT_XCB_NO_MITSHM", "1", 0);
  } else if (std::string_view(value) == "0" || *value == '\0') {
    unsetenv("QT_XCB_NO_MITSHM");
  }
}

// Qt aborts when no platform can open a display; the game says so and ends
// with status 1 instead.
bool ChoosePlatform() {
  const DisplayChoice choice = ChooseDisplay(SystemDisplayProbe());
  if (!choice.error.empty()) {
    std::fprintf(stderr, "vordex: cannot open a display: %s\n", choice.error.c_str());
    return false;
  }
  if (!choice.platform.empty()) setenv("QT_QPA_PLATFORM", choice.platform.c_str(), 1);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Chosen once, before --help answers; the application gets them once it exists.
  const Translations translations = Translations::FromEnvironment();
  const CommandLine command = ParseCommandLine(argc, argv, translations);
  if (command.exitStatus) return *command.exitStatus;
  if (!ChoosePlatform()) return 1;
  ChooseXTransport();
  // Qt sees no argument of the player's: the command line is the game's own.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(VORDEX_APP_ID));
  translations.Install();
  // Outlives the application, whose end (the view's destruction) is its last line.
  std::unique_ptr<GameRecorder> recorder;
  if (const int status = StartRecording(command.journal, recorder); status != 0) return status;
  const TerminationSignals termination;
  CVordexMFCApp app(recorder.get());
  QStringList arguments;
  if (!command.document.empty()) arguments.append(QString::fromLocal8Bit(command.document));
  if (!app.InitInstance(arguments)) return 1;
  if (termination.Received()) return 0;
  return QApplication::exec();
}
