/*
 * Shows the places as a grid of labels above an OK button. kColumns fixes each column's heading,
 * label name and alignment, Cells turns a RecordRow into texts, and the constructor joins the two
 * by column index. The texts are taken once, while the dialog is built, so later changes to the
 * table do not appear in an open dialog.
 */
#include "records/RecordsDlg.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/DialogUnits.h"
#include "records/RecordRow.h"
#include "records/Records.h"

namespace {

constexpr int kPlaces = 10;

struct Column {
  const char* heading;
  const char* name;  // of its labels, followed by the place
  Qt::Alignment alignment;
};

constexpr Column kColumns[] = {
    {QT_TRANSLATE_NOOP("CRecordsDlg", "Место"), "place", Qt::AlignRight},
    {QT_TRANSLATE_NOOP("CRecordsDlg", "Имя"), "name", Qt::AlignLeft},
    {QT_TRANSLATE_NOOP("CRecordsDlg", "Очки"), "score", Qt::AlignRight},
    {QT_TRANSLATE_NOOP("CRecordsDlg", "Линии"), "lines", Qt::AlignRight},
    {QT_TRANSLATE_NOOP("CRecordsDlg", "Время"), "time", Qt::AlignRight},
};

// The order must match kColumns: a cell's index picks its alignment and object name.
QStringList Cells(const RecordRow& row) {
  return {QString::number(row.place), QString::fromStdString(row.name), QString::number(row.score),
          QString::number(row.lines), QString::fromStdString(row.PlayTime())};
}

QLabel* Label(const QString& text, Qt::Alignment alignment, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // A player's name may contain markup characters; plain text keeps QLabel from detecting and
  // rendering them as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

}  // namespace

CRecordsDlg::CRecordsDlg(const CRecords& records, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QCoreApplication::translate("CRecordsDlg", "Рекорды"));
  setFont(DialogUnits::DialogFont());
  const DialogUnits units(font());

  auto* table = new QGridLayout;
  table->setHorizontalSpacing(units.Size(8, 0).width());
  for (int column = 0; column < static_cast<int>(std::size(kColumns)); ++column) {
    QLabel* heading =
        Label(QCoreApplication::translate("CRecordsDlg", kColumns[column].heading), kColumns[column].alignment, this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    table->addWidget(heading, 0, column);
  }
  for (int place = 1; place <= kPlaces; ++place) {
    // Places count from 1 and entries from 0, so place 10 reads entry 9 and the spare slot is not
    // shown. Grid row 0 holds the headings, which lets the place serve as the row number.
    const QStringList cells = Cells(RecordRow::Of(place, records.Entry(place - 1)));
    for (int column = 0; column < cells.size(); ++column) {
      QLabel* cell = Label(cells[column], kColumns[column].alignment, this);
      cell->setObjectName(QString::fromLatin1(kColumns[column].name) + QString::number(place));
      table->addWidget(cell, place, column);
    }
  }
  table->setColumnStretch(1, 1);

  auto* ok = new QPushButton(QCoreApplication::translate("CRecordsDlg", "OK"), this);
  ok->setObjectName(QStringLiteral("1"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(table);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  // The dialog keeps to its layout's size hint, so the texts set its width and the user cannot
  // resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  ok->setFocus(Qt::OtherFocusReason);
}
