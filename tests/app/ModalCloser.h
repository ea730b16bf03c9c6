#pragma once

#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// Answers every modal window that opens while it lives by rejecting it (Escape,
// Cancel), and remembers the titles it saw.
class ModalCloser {
 public:
  ModalCloser() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr) return;
      seen_.append(modal->windowTitle());
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    });
    timer_.start();
  }

  [[nodiscard]] const QStringList& Seen() const { return seen_; }

 private:
  QTimer timer_;
  QStringList seen_;
};
