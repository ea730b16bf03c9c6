/*
 * Builds a small dialog of fixed size entirely in its constructor, placing an icon, a line of text
 * and a default button by dialog units that are turned into pixels.
 */
#include "app/AboutDlg.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "app/VordexMFCApp.h"
#include "platform/DialogUnits.h"

namespace {

constexpr int kIconSide = 32;  // pixels: the larger image of the icon

}  // namespace

CAboutDlg::CAboutDlg()
    : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("100"));
  setWindowTitle(QCoreApplication::translate("CAboutDlg", "About Big Vordex"));
  setFont(DialogUnits::DialogFont());
  // Made from the font the dialog has now, so setFont has to come first.
  const DialogUnits units(font());
  const QIcon icon = CVordexMFCApp::Icon();
  setWindowIcon(icon);

  auto* picture = new QLabel(this);
  // Only the corner comes from dialog units. The size is set in pixels to match the pixmap
  // requested below, so the image isn't stretched or cut.
  picture->setGeometry(QRect(units.Rect(11, 17, 20, 20).topLeft(), QSize(kIconSide, kIconSide)));
  picture->setPixmap(icon.pixmap(kIconSide, kIconSide));

  auto* text = new QLabel(QCoreApplication::translate("CAboutDlg", "Big Vordex Version 1.0"), this);
  text->setTextFormat(Qt::PlainText);
  text->setGeometry(units.Rect(40, 10, 119, 8));

  auto* ok = new QPushButton(QCoreApplication::translate("CAboutDlg", "OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  ok->setGeometry(units.Rect(178, 7, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  setFixedSize(units.Size(235, 55));
}
