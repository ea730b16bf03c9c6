#include <QApplication>
#include <memory>

#include "app/Recording.h"
#include "app/TerminationSignals.h"
#include "app/VordexMFCApp.h"
#include "replay/GameRecorder.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QStringList arguments = QApplication::arguments();
  arguments.removeFirst();
  // Outlives the application, whose end (the view's destruction) is its last line.
  std::unique_ptr<GameRecorder> recorder;
  if (const int status = StartRecording(arguments, recorder); status != 0) return status;
  const TerminationSignals termination;
  CVordexMFCApp app(recorder.get());
  if (!app.InitInstance(arguments)) return 1;
  if (termination.Received()) return 0;
  return QApplication::exec();
}
