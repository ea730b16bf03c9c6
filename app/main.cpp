#include <QApplication>

#include "app/VordexMFCApp.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  CVordexMFCApp app;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  if (!app.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
