#pragma once

#include <QDialog>

#include "settings/GameSettings.h"

class QCheckBox;
class QComboBox;
class QEvent;
class QKeyEvent;
class QPushButton;
class QShowEvent;
class SettingsKey;

// The settings dialog "Настройка игры": it loads, edits and stores the five
// settings values it is given, which outlive it.
// Controls carry their ids as object names: the level list "1001", the level
// mode boxes "1002" and "1003", "Принимаю" "1004", music "1006", sounds "1007".
class CSettingsDlg : public QDialog {
 public:
  explicit CSettingsDlg(GameSettings& settings);

  // Reads the stored values into the fields; false when the key does not
  // exist (nothing is read). A value that is missing or not a 32-bit number
  // leaves its field.
  [[nodiscard]] bool LoadSettings();
  // LoadSettings from a store already opened.
  [[nodiscard]] bool LoadSettingsFrom(const SettingsKey& store);
  // Takes the boxes in, LevelNumber from the list, and stores the five values.
  void SaveSettings();

  // The standard OK: takes the check boxes in and closes; stores nothing.
  void accept() override;

  [[nodiscard]] GameSettings& Values() const { return values_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Enter in the level box, before the box and its line edit see it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void Initialise();
  void ShowFields();
  void TakeBoxesIn();
  // Enter: presses the push button that has the focus, or is the standard OK.
  void OnEnter();
  void OnOneLevelClicked();
  void OnAllLevelClicked();
  void OnAcceptClicked();

  GameSettings& values_;
  QComboBox* levelList_ = nullptr;
  QCheckBox* oneLevelBox_ = nullptr;
  QCheckBox* allLevelBox_ = nullptr;
  QCheckBox* musicBox_ = nullptr;
  QCheckBox* soundsBox_ = nullptr;
  QPushButton* acceptButton_ = nullptr;
};

// The view's initial-update step: loads the stored values, or runs the dialog
// modally when the key does not exist yet (its initialisation stores the defaults).
void RunInitialUpdateStep(CSettingsDlg& dialog);
