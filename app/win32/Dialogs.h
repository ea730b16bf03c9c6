#pragma once

#include <windows.h>

#include <string>

#include "records/PlayerPrompts.h"
#include "settings/GameSettings.h"

class CRecords;

// The game's dialogs on Windows, from the resource script res/win32/dialogs.rc,
// through the wide-character API: each is modal, owned by owner, and runs its
// own message loop, which goes on delivering the view's timers and paints.
// The program links the templates itself (see app/win32/CMakeLists.txt); a
// dialog whose template is missing is not shown and counts as cancelled.

// The record prompts: the name dialog "Введите ваше имя:" and the close
// question " Уверены, что хотите выйти ".
class Win32Prompts final : public PlayerPrompts {
 public:
  explicit Win32Prompts(HWND owner) : owner_(owner) {}

  [[nodiscard]] std::string AskName() override;
  [[nodiscard]] bool AskLeave() override;

 private:
  HWND owner_;
};

// The view's initial-update step: the stored values into values, or the
// settings dialog when the settings key does not exist yet (its opening
// stores the first start's defaults).
void RunInitialSettings(HWND owner, GameSettings& values);
// The right button's settings dialog "Настройка игры" over values.
void RunSettingsDialog(HWND owner, GameSettings& values);
// F2: "Рекорды", the ten best as the table holds them.
void ShowRecordsDialog(HWND owner, const CRecords& records);
// The about box.
void ShowAboutBox(HWND owner);
// The key channel's error box, when neither player's channel could be opened.
void ShowChannelError(HWND owner);
