#pragma once

#include <QDialog>

class CRecords;

// "Рекорды": the ten best of the table as it is in memory, one row per place
// (place, name, score, lines, playing time), and the default button "OK".
// OK, Enter, Escape and the close box close it; it changes nothing.
// Labels are named by column and place ("name1" to "name10", "score1", ...).
class CRecordsDlg final : public QDialog {
 public:
  CRecordsDlg(const CRecords& records, QWidget* parent);
};
