/*
 * Drives modal windows from a timer, which keeps firing inside the nested event loop of a blocking
 * exec.
 */
#include "testing/ModalScript.h"

#include <QApplication>
#include <QDialog>

namespace {
constexpr int kPollMs = 5;
// 5000 / 5 is 1000 polls; the one after that closes the window.
constexpr int kGiveUpPolls = 5000 / kPollMs;

void CloseModal(QWidget& modal) {
  if (auto* dialog = qobject_cast<QDialog*>(&modal)) {
    dialog->reject();
  } else {
    modal.close();
  }
}
}  // namespace

ModalScript::ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  timer_.start(kPollMs);
}

ModalScript::~ModalScript() { timer_.stop(); }

void ModalScript::Poll() {
  // Forgetting a hidden window lets the same object count as new when it is shown again.
  if (last_ != nullptr && !last_->isVisible()) last_.clear();
  QWidget* modal = QApplication::activeModalWidget();
  if (modal == nullptr) return;
  if (modal == last_.data()) {
    if (++polls_ > kGiveUpPolls) {
      timedOut_ = true;
      CloseModal(*modal);
    }
    return;
  }
  last_ = modal;
  polls_ = 0;
  titles_.append(modal->windowTitle());
  if (next_ >= static_cast<int>(steps_.size())) {
    unexpected_ = true;
    CloseModal(*modal);
    return;
  }
  // The index moves on before the step runs, so a window opened inside the step gets the next one.
  steps_[static_cast<std::size_t>(next_++)](*modal);
}
