/*
 * Edits the caller's GameSettings in place through check boxes and a level list, with the registry
 * as the store behind them. OnInit loads the fields or sets defaults, and the closing commands
 * read the controls back. kBoxes pairs each check box with its field, so showing and reading run
 * off the same table.
 */
#include "app/win32/SettingsDialog.h"

#include <utility>

#include "app/win32/DialogIds.h"
#include "platform/win32/WideText.h"
#include "settings/StoredSettings.h"

namespace {

struct Box {
  int id;
  int GameSettings::*field;
};

constexpr Box kBoxes[] = {
    {IDC_ONE_LEVEL, &GameSettings::OneLevel},
    {IDC_ALL_LEVEL, &GameSettings::AllLevel},
    {IDC_MUSIC, &GameSettings::Music},
    {IDC_SOUNDS, &GameSettings::Sounds},
};

}  // namespace

SettingsDialog::SettingsDialog(GameSettings& values, std::wstring key)
    : ModalDialog(IDD_VORDEX_SETTINGS), values_(values), key_(std::move(key)) {}

void SettingsDialog::RunInitial(HWND owner) {
  if (!LoadStoredSettings(RegistrySettings(key_), values_)) Run(owner);
}

bool SettingsDialog::OnInit(HWND dialog) {
  ShowFields(dialog);
  const HWND list = GetDlgItem(dialog, IDC_LEVEL_LIST);
  // The list index serves as the level number: CB_SETCURSEL takes LevelNumber and CB_GETCURSEL
  // gives it back.
  for (int level = 0; level < kLevels; ++level) {
    const std::wstring item = Widen("Уровень " + std::to_string(level));
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  if (LoadStoredSettings(RegistrySettings(key_), values_)) {
    // Outside 0 to 9 the list is left without a selection.
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(values_.LevelNumber), 0);
    ShowFields(dialog);
  } else {
    SetFirstStartDefaults(values_);
    // The boxes and the list must show the defaults before SaveSettings, which reads the controls
    // back: with nothing selected it would store a LevelNumber of -1.
    ShowFields(dialog);
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(values_.LevelNumber), 0);
    SaveSettings(dialog);
  }
  return true;
}

bool SettingsDialog::OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDC_ONE_LEVEL:
    case IDC_ALL_LEVEL:
      if (code != BN_CLICKED) return false;
      // The two boxes exclude each other: a click sets its own field to 1 and the other to 0.
      values_.OneLevel = id == IDC_ONE_LEVEL ? 1 : 0;
      values_.AllLevel = id == IDC_ALL_LEVEL ? 1 : 0;
      ShowFields(dialog);
      return true;
    case IDC_ACCEPT:
      if (code != BN_CLICKED) return false;
      SaveSettings(dialog);
      TakeBoxesIn(dialog);
      EndDialog(dialog, IDOK);
      return true;
    case IDOK:
      // The base class would close without reading the boxes. LevelNumber stays as it was, since
      // only SaveSettings reads the list.
      TakeBoxesIn(dialog);
      EndDialog(dialog, IDOK);
      return true;
    default:
      return false;
  }
}

// A field other than 0 shows as a checked box.
void SettingsDialog::ShowFields(HWND dialog) const {
  for (const Box& box : kBoxes) CheckDlgButton(dialog, box.id, values_.*box.field != 0 ? BST_CHECKED : BST_UNCHECKED);
}

void SettingsDialog::TakeBoxesIn(HWND dialog) {
  // Fields come back as 0 or 1: a stored 5 shows as checked and returns as 1.
  for (const Box& box : kBoxes) values_.*box.field = IsDlgButtonChecked(dialog, box.id) == BST_CHECKED ? 1 : 0;
}

void SettingsDialog::SaveSettings(HWND dialog) {
  TakeBoxesIn(dialog);
  // CB_ERR, -1, when the list has no selection.
  values_.LevelNumber = static_cast<int>(SendDlgItemMessageW(dialog, IDC_LEVEL_LIST, CB_GETCURSEL, 0, 0));
  RegistrySettings key(key_);
  // Registry failures are never shown; the fields keep the values.
  StoreSettings(key, values_);
}
