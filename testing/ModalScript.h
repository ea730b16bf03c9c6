#pragma once

#include <functional>
#include <vector>

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// Plays one step on each modal window that opens while a blocking call
// (exec) runs: the first step on the first, the next on the next, and so on.
// A step should close its window. A window beyond the last step, or one left
// open for more than five seconds, is rejected (Escape, Cancel), so the
// blocking call always returns; Unexpected() and TimedOut() then tell the
// test. A script without steps rejects every modal window. Titles() are the
// window titles of every modal window it met, in order.
class ModalScript {
 public:
  using Step = std::function<void(QWidget& modal)>;

  explicit ModalScript(std::vector<Step> steps = {});
  ~ModalScript();
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;

  [[nodiscard]] int StepsRun() const { return next_; }
  [[nodiscard]] bool Unexpected() const { return unexpected_; }
  [[nodiscard]] bool TimedOut() const { return timedOut_; }
  [[nodiscard]] const QStringList& Titles() const { return titles_; }

 private:
  void Poll();

  std::vector<Step> steps_;
  int next_ = 0;
  bool unexpected_ = false;
  bool timedOut_ = false;
  int polls_ = 0;
  QStringList titles_;
  QPointer<QWidget> last_;
  QTimer timer_;
};
