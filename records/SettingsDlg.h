#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QPushButton;
class QShowEvent;
class SettingsStore;

// The settings dialog "Настройка игры" and, for the whole run, the home of the
// five settings values. The tick reads AllLevel and LevelNumber from it.
// Controls carry their ids as object names: the level list "1001", the level
// mode boxes "1002" and "1003", "Принимаю" "1004", music "1006", sounds "1007".
class CSettingsDlg : public QDialog {
 public:
  CSettingsDlg();

  // Reads the stored values into the fields; 0 on success, 2 when the key
  // does not exist. A value that is missing or not a 32-bit number leaves its field.
  int LoadSettings();
  // LoadSettings from a store already opened.
  int LoadSettingsFrom(const SettingsStore& store);
  // Takes the boxes in, LevelNumber from the list, and stores the five values.
  void SaveSettings();

  // The standard OK: takes the check boxes in and closes; stores nothing.
  void accept() override;

  int LevelNumber = 1;  // the list's index, -1 when it had no selection
  int OneLevel = 0;
  int AllLevel = 0;
  int Music = 0;
  int Sounds = 0;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void Initialise();
  void ShowFields();
  void TakeBoxesIn();
  void OnOneLevelClicked();
  void OnAllLevelClicked();
  void OnAcceptClicked();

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

// Period of timer 1 after a right-button dialog: 41 - 4 * levelNumber ms; a
// level that gives no positive period (above 10, from a hand-edited file) ticks every 1 ms.
[[nodiscard]] int TimerPeriodFor(int levelNumber);
