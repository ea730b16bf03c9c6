#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

// "Введите ваше имя:": one edit box "1000" of at most 14 characters and the
// default button "1" ("OK"). OK takes the text into PlayerName; Escape and the
// close box leave PlayerName empty. Make a fresh one for every prompt.
class CNameDlg : public QDialog {
 public:
  CNameDlg();

  void accept() override;

  QString PlayerName;

 private:
  QLineEdit* nameEdit_ = nullptr;
};
