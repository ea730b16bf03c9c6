#pragma once

#include <windows.h>

#include <string>

#include "app/win32/ModalDialog.h"

// "Введите ваше имя:" (template 130): edit box 1000, which takes at most
// kNameBoxLength characters, typed or pasted, and the default button OK.
// Make a fresh one for every prompt.
class NameDialog final : public ModalDialog {
 public:
  NameDialog();

  // Runs the prompt: the name OK took, in Windows-1251 (a character the code
  // page lacks becomes '?'), at most kNameBoxLength bytes; empty when it was
  // closed otherwise or could not be shown.
  [[nodiscard]] std::string Ask(HWND owner);

 private:
  bool OnInit(HWND dialog) override;
  bool OnCommand(HWND dialog, int id, int code) override;

  std::string name_;
};
