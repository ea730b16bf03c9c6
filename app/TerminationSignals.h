#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

// SIGTERM, SIGINT, SIGHUP and SIGUSR1 (the desktop's logout, Ctrl+C, the
// terminal closed) end the game the way the destruction of its window does:
// the event loops end (a dialog's too, whose result is kept), the frame and
// the view are destroyed, the records table and a journal are written, the key
// channel's files removed. The close question is not asked: it is for the
// player. The handlers only write to a pipe, whose other end a notifier reads
// on the event loop; after the first signal a second one ends the process at
// once. A signal that was ignored when the game started (nohup) stays
// ignored. SIGPIPE is ignored while the object lives.
class TerminationSignals final : public QObject {
 public:
  TerminationSignals();
  ~TerminationSignals() override;
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // A signal came. One that came before the main event loop ran, or while only
  // a dialog's loop of the start-up ran, is seen here: the caller ends then.
  [[nodiscard]] bool Received() const { return received_; }

 private:
  void OnSignal();

  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> notifier_;
  bool received_ = false;
};
