/*
 * Lays out the name prompt in dialog units and, when it is accepted, copies the edit box's text
 * into PlayerName for the caller to read.
 */
#include "records/NameDlg.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/DialogUnits.h"
#include "records/PlayerPrompts.h"

CNameDlg::CNameDlg() : QDialog(nullptr) {
  setWindowTitle(QCoreApplication::translate("CNameDlg", "Введите ваше имя:"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(DialogUnits::DialogFont());
  const DialogUnits units(font());
  setFixedSize(units.Size(163, 49));

  nameEdit_ = new QLineEdit(this);
  nameEdit_->setObjectName(QStringLiteral("1000"));
  nameEdit_->setMaxLength(kNameBoxLength);
  nameEdit_->setGeometry(units.Rect(32, 10, 99, 14));

  auto* okButton = new QPushButton(QCoreApplication::translate("CNameDlg", "OK"), this);
  okButton->setObjectName(QStringLiteral("1"));
  okButton->setDefault(true);
  okButton->setGeometry(units.Rect(63, 28, 37, 14));
  connect(okButton, &QPushButton::clicked, this, [this] { accept(); });

  setTabOrder(nameEdit_, okButton);
  nameEdit_->setFocus(Qt::OtherFocusReason);
}

// The text is stored before the base class closes the dialog, so PlayerName is already set when
// the accepted signal fires or a modal loop returns. Rejecting does not pass through here.
void CNameDlg::accept() {
  PlayerName = nameEdit_->text();
  QDialog::accept();
}
