/*
 * Ties the dialog manager's C callback to a C++ object. The object's address travels as the
 * creation parameter, is kept as a window property from WM_INITDIALOG to WM_NCDESTROY, and lets
 * WM_COMMAND reach the virtual OnCommand before the default closing.
 */
#include "app/win32/ModalDialog.h"

namespace {

// The window property that leads from a dialog window to its object.
constexpr const wchar_t* kObject = L"VordexModalDialog";

}  // namespace

INT_PTR ModalDialog::Run(HWND owner) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(templateId_), owner, Procedure,
                         reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK ModalDialog::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // The object Run handed to DialogBoxParamW.
    auto* self = reinterpret_cast<ModalDialog*>(lParam);  // NOLINT(performance-no-int-to-ptr)
    SetPropW(dialog, kObject, self);
    return self->OnInit(dialog) ? TRUE : FALSE;
  }
  if (message == WM_NCDESTROY) {
    RemovePropW(dialog, kObject);
    return FALSE;
  }
  auto* self = static_cast<ModalDialog*>(GetPropW(dialog, kObject));
  // Messages that come before WM_INITDIALOG, such as WM_SETFONT, find no property yet and get the
  // default handling.
  if (self == nullptr || message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (self->OnCommand(dialog, id, HIWORD(wParam))) return TRUE;
  if (id == IDOK || id == IDCANCEL) {
    EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}
