#pragma once

class CGlass;
class CRecords;
class QWidget;

// End of a game: when the glass's score beats the tenth entry, asks for a
// name and records the result, however the name dialog is closed.
void OfferRecord(const CGlass& glass, CRecords& records);

// The main frame's close request: when the score would enter the table, asks
// " Уверены, что хотите выйти " (parented to frame) and, on OK, asks for a name
// and records the result. True when the frame should go on closing.
[[nodiscard]] bool ConfirmClose(QWidget* frame, const CGlass& glass, CRecords& records);
