#pragma once

#include <windows.h>

#include <string>

#include "app/win32/ModalDialog.h"
#include "platform/win32/RegistrySettings.h"
#include "settings/GameSettings.h"

// "Настройка игры" (template 133) over the five values it is given, which
// outlive it, stored under a key of HKEY_CURRENT_USER (the game's own unless
// told another). Each opening starts from the stored values, or stores the
// first start's defaults when the key does not exist yet. "Принимаю" stores
// the five values and closes; Enter takes the boxes in and closes, storing
// nothing; Escape and the close box close and take nothing in.
class SettingsDialog final : public ModalDialog {
 public:
  explicit SettingsDialog(GameSettings& values, std::wstring key = RegistrySettings::kKey);

  // The view's initial-update step: the stored values, or the dialog when
  // the key does not exist yet.
  void RunInitial(HWND owner);

 private:
  bool OnInit(HWND dialog) override;
  bool OnCommand(HWND dialog, int id, int code) override;

  void ShowFields(HWND dialog) const;
  void TakeBoxesIn(HWND dialog);
  // Takes the boxes in and LevelNumber from the list, and stores the five values.
  void SaveSettings(HWND dialog);

  GameSettings& values_;
  std::wstring key_;
};
