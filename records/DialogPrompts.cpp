#include "records/DialogPrompts.h"

#include <QMessageBox>

#include "platform/CodePage1251.h"
#include "records/NameDlg.h"

std::string DialogPrompts::AskName() {
  CNameDlg dialog;
  dialog.exec();
  return Utf8ToCp1251(dialog.PlayerName.toStdString());
}

bool DialogPrompts::AskLeave() {
  QMessageBox question(QMessageBox::NoIcon, QStringLiteral("В Н И М А Н И Е ! ! !"),
                       QStringLiteral(" Уверены, что хотите выйти "), QMessageBox::Ok | QMessageBox::Cancel,
                       questionOwner_);
  question.setDefaultButton(QMessageBox::Ok);
  return question.exec() == QMessageBox::Ok;
}
