#include <QApplication>
#include <memory>

#include "app/CommandLine.h"
#include "app/Recording.h"
#include "app/TerminationSignals.h"
#include "app/VordexMFCApp.h"
#include "replay/GameRecorder.h"

int main(int argc, char** argv) {
  const CommandLine command = ParseCommandLine(argc, argv);
  if (command.exitStatus) return *command.exitStatus;
  // Qt sees no argument of the player's: the command line is the game's own.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(VORDEX_APP_ID));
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
