/*
 * Fills a grid of dialog controls from the records table once, as the dialog opens. Row 0 holds
 * the headings, which get a bold copy of the dialog's own font; rows 1 to 10 hold the places.
 */
#include "app/win32/RecordsDialog.h"

#include <string>

#include "app/win32/DialogIds.h"
#include "platform/win32/WideText.h"
#include "records/RecordRow.h"
#include "records/Records.h"

namespace {

constexpr int kPlaces = 10;

void SetCell(HWND dialog, int row, int column, const std::string& text) {
  // Control ids run ten to a row: the score (column 2) of place 3 is IDC_RECORDS_CELL + 32.
  SetDlgItemTextW(dialog, IDC_RECORDS_CELL + 10 * row + column, Widen(text).c_str());
}

}  // namespace

RecordsDialog::RecordsDialog(const CRecords& records) : ModalDialog(IDD_VORDEX_RECORDS), records_(records) {}

bool RecordsDialog::OnInit(HWND dialog) {
  MakeHeadingsBold(dialog);
  for (int place = 1; place <= kPlaces; ++place) {
    const RecordRow row = RecordRow::Of(place, records_.Entry(place - 1));
    SetCell(dialog, place, 0, std::to_string(row.place));
    SetCell(dialog, place, 1, row.name);
    SetCell(dialog, place, 2, std::to_string(row.score));
    SetCell(dialog, place, 3, std::to_string(row.lines));
    SetCell(dialog, place, 4, row.PlayTime());
  }
  return true;
}

void RecordsDialog::MakeHeadingsBold(HWND dialog) {
  // WM_GETFONT answers with the handle of the template's font.
  const auto font =
      reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));  // NOLINT(performance-no-int-to-ptr)
  LOGFONTW description{};
  if (font == nullptr || GetObjectW(font, sizeof description, &description) == 0) return;
  description.lfWeight = FW_BOLD;
  // WM_SETFONT does not pass ownership to the controls, so bold_ has to keep the font alive while
  // they use it.
  bold_.reset(CreateFontIndirectW(&description));
  if (!bold_) return;
  for (int column = 0; column < RECORDS_COLUMNS; ++column) {
    SendDlgItemMessageW(dialog, IDC_RECORDS_CELL + column, WM_SETFONT, reinterpret_cast<WPARAM>(bold_.get()), FALSE);
  }
}
