/*
 * Puts both questions through modal Qt dialogs, each call blocking until its dialog closes. Names
 * are returned as code page 1251 bytes, not UTF-8.
 */
#include "records/DialogPrompts.h"

#include <QCoreApplication>
#include <QMessageBox>

#include "platform/CodePage1251.h"
#include "records/NameDlg.h"

std::string DialogPrompts::AskName() {
  CNameDlg dialog;
  dialog.exec();
  return Utf8ToCp1251(dialog.PlayerName.toStdString());
}

bool DialogPrompts::AskLeave() {
  QMessageBox question(QMessageBox::NoIcon, QCoreApplication::translate("DialogPrompts", "В Н И М А Н И Е ! ! !"),
                       QCoreApplication::translate("DialogPrompts", " Уверены, что хотите выйти "),
                       QMessageBox::Ok | QMessageBox::Cancel, questionOwner_);
  question.setDefaultButton(QMessageBox::Ok);
  // Escape or closing the box counts as Cancel, so it gives false.
  return question.exec() == QMessageBox::Ok;
}
