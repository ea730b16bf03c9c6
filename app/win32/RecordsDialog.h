#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

#include "app/win32/ModalDialog.h"

class CRecords;

// "Рекорды" (template 140): the ten best of the table as it is in memory, one
// row per place (place, name, score, lines, playing time) under bold headings,
// and the default button OK. OK, Enter, Escape and the close box close it; it
// changes nothing.
class RecordsDialog final : public ModalDialog {
 public:
  explicit RecordsDialog(const CRecords& records);

 private:
  struct DeleteFont {
    void operator()(HFONT font) const { DeleteObject(font); }
  };

  bool OnInit(HWND dialog) override;
  void MakeHeadingsBold(HWND dialog);

  const CRecords& records_;
  // Made for the headings while the dialog is open.
  std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteFont> bold_;
};
