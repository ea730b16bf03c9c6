/*
 * Builds the game's settings dialog and moves five values between its controls, the fields in
 * values_ and the settings store. Each opening runs Initialise, which fills the controls from the
 * store or, when nothing loads, from first-start defaults that it saves at once. Clicks on the two
 * level boxes go straight to the fields, while the others are read when the dialog saves or
 * accepts. Enter is routed by hand through keyPressEvent and eventFilter to OnEnter.
 */
#include "settings/SettingsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "platform/DialogUnits.h"
#include "platform/SettingsStore.h"
#include "settings/StoredSettings.h"

namespace {

struct Place {
  int x, y, width, height;
};

// Dialog template 133, in dialog units.
constexpr Place kDialogSize = {0, 0, 187, 181};
// These are dialog units, not pixels; Put converts them with the dialog's font, so the layout
// scales with it.
constexpr Place kPromptPlace = {10, 15, 132, 8};
constexpr Place kLevelListPlace = {10, 35, 130, 85};  // the height includes the drop-down part
constexpr Place kGroupPlace = {0, 60, 180, 90};
constexpr Place kOneLevelPlace = {10, 75, 136, 10};
constexpr Place kAllLevelPlace = {10, 95, 157, 10};
constexpr Place kMusicPlace = {9, 112, 155, 10};
constexpr Place kSoundsPlace = {9, 130, 155, 10};
constexpr Place kAcceptPlace = {65, 159, 50, 14};

void Put(QWidget* widget, const DialogUnits& units, const Place& place) {
  widget->setGeometry(units.Rect(place.x, place.y, place.width, place.height));
}

QCheckBox* MakeBox(QWidget* parent, const char* id, const QString& text, const DialogUnits& units, const Place& place) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QString::fromLatin1(id));
  Put(box, units, place);
  return box;
}

// Qt marks the Enter key of the numeric pad with KeypadModifier, so that one modifier is allowed
// for it. Enter with Ctrl, Shift or Alt is not plain and takes Qt's usual path.
[[nodiscard]] bool IsPlainEnter(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Return) return event.modifiers() == Qt::NoModifier;
  if (event.key() == Qt::Key_Enter)
    return event.modifiers() == Qt::NoModifier || event.modifiers() == Qt::KeypadModifier;
  return false;
}

int StateOf(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

}  // namespace

CSettingsDlg::CSettingsDlg(GameSettings& settings) : QDialog(nullptr), values_(settings) {
  setWindowTitle(QCoreApplication::translate("CSettingsDlg", "Настройка игры"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  // Has to come before BuildControls, which derives the size of a dialog unit from font().
  setFont(DialogUnits::DialogFont());
  BuildControls();
}

void CSettingsDlg::BuildControls() {
  const DialogUnits units(font());
  setFixedSize(units.Size(kDialogSize.width, kDialogSize.height));

  // Created in the template's order, which is also the tab order; the group
  // box is a sibling drawn behind the boxes, as on the template.
  Put(new QLabel(QCoreApplication::translate("CSettingsDlg", "На каком уровне вы желаете играть ?"), this), units,
      kPromptPlace);

  levelList_ = new QComboBox(this);
  levelList_->setObjectName(QStringLiteral("1001"));
  levelList_->setEditable(true);
  // Text typed into the editable list is not added to it as a new item, so an index keeps meaning
  // a level.
  levelList_->setInsertPolicy(QComboBox::NoInsert);
  levelList_->setMaxVisibleItems(kLevels);
  const QRect listRect =
      units.Rect(kLevelListPlace.x, kLevelListPlace.y, kLevelListPlace.width, kLevelListPlace.height);
  // Only position and width come from the template; its height of 85 units includes the opened
  // list, so the closed box takes its natural height.
  levelList_->setGeometry(listRect.x(), listRect.y(), listRect.width(), levelList_->sizeHint().height());
  // The box would take the first Enter for its line edit's completion.
  levelList_->installEventFilter(this);
  levelList_->lineEdit()->installEventFilter(this);

  Put(new QGroupBox(QCoreApplication::translate("CSettingsDlg", "Настройка"), this), units, kGroupPlace);
  oneLevelBox_ = MakeBox(this, "1002", QCoreApplication::translate("CSettingsDlg", "Играть все время на одном уровне"),
                         units, kOneLevelPlace);
  allLevelBox_ =
      MakeBox(this, "1003", QCoreApplication::translate("CSettingsDlg", "Уровень игры постепенно увеличивается"), units,
              kAllLevelPlace);
  musicBox_ = MakeBox(this, "1006", QCoreApplication::translate("CSettingsDlg", "Играет музыка"), units, kMusicPlace);
  soundsBox_ = MakeBox(this, "1007", QCoreApplication::translate("CSettingsDlg", "Звучат звуки"), units, kSoundsPlace);

  acceptButton_ = new QPushButton(QCoreApplication::translate("CSettingsDlg", "Принимаю"), this);
  acceptButton_->setObjectName(QStringLiteral("1004"));
  // Not the default: Enter presses it only while it has the focus (see keyPressEvent).
  acceptButton_->setAutoDefault(false);
  acceptButton_->setDefault(false);
  Put(acceptButton_, units, kAcceptPlace);

  setTabOrder(levelList_, oneLevelBox_);
  setTabOrder(oneLevelBox_, allLevelBox_);
  setTabOrder(allLevelBox_, musicBox_);
  setTabOrder(musicBox_, soundsBox_);
  setTabOrder(soundsBox_, acceptButton_);

  // clicked is emitted for the user's clicks but not for setChecked, so ShowFields can set the
  // boxes from inside these handlers without calling them again.
  connect(oneLevelBox_, &QCheckBox::clicked, this, [this] { OnOneLevelClicked(); });
  connect(allLevelBox_, &QCheckBox::clicked, this, [this] { OnAllLevelClicked(); });
  connect(acceptButton_, &QPushButton::clicked, this, [this] { OnAcceptClicked(); });
}

bool CSettingsDlg::LoadSettings() { return LoadSettingsFrom(SettingsStore()); }

// A false result means the caller has to supply values itself, as Initialise does with the
// defaults.
bool CSettingsDlg::LoadSettingsFrom(const SettingsKey& store) { return LoadStoredSettings(store, values_); }

void CSettingsDlg::SaveSettings() {
  TakeBoxesIn();
  // The index is -1 when no item is selected, and it is stored that way.
  values_.LevelNumber = levelList_->currentIndex();
  SettingsStore store;
  // A file that cannot be written loses the values silently; the fields keep them.
  StoreSettings(store, values_);
}

// Takes in the boxes only: it neither reads the level list nor writes the store. The button's
// handler calls SaveSettings first for that.
void CSettingsDlg::accept() {
  TakeBoxesIn();
  QDialog::accept();
}

// Initialise reloads the stored values, so running it when a minimised window is restored would
// wipe out edits not yet accepted.
void CSettingsDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A spontaneous show is the window coming back from the window system, not an opening.
  if (!event->spontaneous()) Initialise();
}

void CSettingsDlg::keyPressEvent(QKeyEvent* event) {
  if (IsPlainEnter(*event)) {
    OnEnter();
  } else {
    QDialog::keyPressEvent(event);
  }
}

bool CSettingsDlg::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress && IsPlainEnter(*static_cast<QKeyEvent*>(event))) {
    OnEnter();
    // Stops the key here; passed on, it could reach the list's own handling or the dialog a second
    // time.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void CSettingsDlg::OnEnter() {
  // With no focused widget the cast gives null and the dialog accepts, as it does from a check box
  // or the list. On the button, the click also saves.
  if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
    button->click();
  } else {
    accept();
  }
}

// Runs on every opening: the controls start from the fields and the stored values.
void CSettingsDlg::Initialise() {
  ShowFields();
  // The dialog object can be opened again, and without this the second opening would list twenty
  // levels instead of ten.
  levelList_->clear();
  for (int i = 0; i < kLevels; ++i)
    levelList_->addItem(QCoreApplication::translate("CSettingsDlg", "Уровень %1").arg(i));
  if (LoadSettings()) {
    levelList_->setCurrentIndex(values_.LevelNumber);  // outside 0-9: no selection
    ShowFields();
  } else {
    // The order matters: SaveSettings reads the boxes and the list back into the fields, so the
    // defaults must be on show before it runs, or the controls' earlier state would replace them.
    SetFirstStartDefaults(values_);
    ShowFields();
    levelList_->setCurrentIndex(values_.LevelNumber);
    SaveSettings();
  }
  levelList_->setFocus(Qt::OtherFocusReason);
}

// A field other than 0 shows as a checked box.
void CSettingsDlg::ShowFields() {
  oneLevelBox_->setChecked(values_.OneLevel != 0);
  allLevelBox_->setChecked(values_.AllLevel != 0);
  musicBox_->setChecked(values_.Music != 0);
  soundsBox_->setChecked(values_.Sounds != 0);
}

void CSettingsDlg::TakeBoxesIn() {
  values_.OneLevel = StateOf(oneLevelBox_);
  values_.AllLevel = StateOf(allLevelBox_);
  values_.Music = StateOf(musicBox_);
  values_.Sounds = StateOf(soundsBox_);
}

// The two level boxes act as a pair of which the clicked one wins. Clicking a box that is already
// checked makes Qt clear it, and ShowFields checks it again, so a click cannot leave both off.
void CSettingsDlg::OnOneLevelClicked() {
  values_.OneLevel = 1;
  values_.AllLevel = 0;
  ShowFields();
}

void CSettingsDlg::OnAllLevelClicked() {
  values_.OneLevel = 0;
  values_.AllLevel = 1;
  ShowFields();
}

void CSettingsDlg::OnAcceptClicked() {
  SaveSettings();
  accept();
}

// Opens the dialog only when no stored settings load. Showing it then stores the defaults straight
// away, before the player accepts anything.
void RunInitialUpdateStep(CSettingsDlg& dialog) {
  if (!dialog.LoadSettings()) dialog.exec();
}
