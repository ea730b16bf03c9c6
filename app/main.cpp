#include <QApplication>

#include <cstdlib>
#include <string_view>

#include "app/VordexMFCApp.h"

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

}  // namespace

int main(int argc, char** argv) {
  ChooseXTransport();
  QApplication application(argc, argv);
  CVordexMFCApp app;
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  if (!app.InitInstance(arguments)) return 1;
  return QApplication::exec();
}
