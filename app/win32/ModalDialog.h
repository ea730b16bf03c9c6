#pragma once

#include <windows.h>

// A modal dialog on a template of the program's own resources, shown through
// the wide API. Run shows it owned by owner and returns once it is closed,
// with the id it was closed with, or -1 when it could not be shown. Its loop
// goes on delivering the owner's timers and paints. The standard OK and
// Cancel (Enter, Escape, the close box) close it unless a subclass takes them.
class ModalDialog {
 public:
  virtual ~ModalDialog() = default;
  ModalDialog(const ModalDialog&) = delete;
  ModalDialog& operator=(const ModalDialog&) = delete;

  INT_PTR Run(HWND owner);

 protected:
  explicit ModalDialog(int templateId) : templateId_(templateId) {}

  // The dialog has been made: true to put the focus on its first tab stop.
  virtual bool OnInit(HWND /*dialog*/) { return true; }
  // A command of a control or of the dialog manager; false leaves it to the
  // standard handling of OK and Cancel.
  virtual bool OnCommand(HWND /*dialog*/, int /*id*/, int /*code*/) { return false; }

 private:
  static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  int templateId_;
};
