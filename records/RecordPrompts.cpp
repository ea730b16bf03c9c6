#include "records/RecordPrompts.h"

#include <cmath>
#include <cstdint>
#include <string>

#include <QMessageBox>

#include "game/Glass.h"
#include "platform/CodePage1251.h"
#include "records/NameDlg.h"
#include "records/Records.h"

namespace {

[[nodiscard]] bool EntersTable(const CGlass& glass, const CRecords& records) {
  return static_cast<int64_t>(glass.Score) > static_cast<int64_t>(records.LowestScore());
}

// The playing time with the fraction cut off, kept within 32 bits.
[[nodiscard]] int32_t WholeSeconds(double playTime) {
  if (!(playTime > 0.0)) return 0;
  if (playTime >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(playTime);
}

// Asks for the name, then reads the glass: on closing, a tick may still run while the dialog is open.
void AskNameAndRecord(const CGlass& glass, CRecords& records) {
  CNameDlg dialog;
  dialog.exec();
  const std::string name = Utf8ToCp1251(dialog.PlayerName.toStdString());
  records.AddRecord(static_cast<uint32_t>(glass.Score), glass.Lines, WholeSeconds(glass.PlayTime), name);
}

}  // namespace

void OfferRecord(const CGlass& glass, CRecords& records) {
  if (!EntersTable(glass, records)) return;
  AskNameAndRecord(glass, records);
}

bool ConfirmClose(QWidget* frame, const CGlass& glass, CRecords& records) {
  if (!EntersTable(glass, records)) return true;
  QMessageBox question(QMessageBox::NoIcon, QStringLiteral("В Н И М А Н И Е ! ! !"),
                       QStringLiteral(" Уверены, что хотите выйти "), QMessageBox::Ok | QMessageBox::Cancel, frame);
  question.setDefaultButton(QMessageBox::Ok);
  if (question.exec() != QMessageBox::Ok) return false;
  AskNameAndRecord(glass, records);
  return true;
}
