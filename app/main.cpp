#include <QApplication>

#include "app/CommandLine.h"
#include "app/VordexMFCApp.h"

int main(int argc, char** argv) {
  const CommandLine command = ParseCommandLine(argc, argv);
  if (command.exitStatus) return *command.exitStatus;
  // Qt sees no argument of the player's: the command line is the game's own.
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral(VORDEX_APP_ID));
  CVordexMFCApp app;
  QStringList arguments;
  if (!command.document.empty()) arguments.append(QString::fromLocal8Bit(command.document));
  if (!app.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
