/*
 * Drives the settings dialog with key and mouse events and compares three things that can differ:
 * the controls on screen, the fields the dialog holds, and the INI file. A test usually writes the
 * file, builds the dialog over a GameSettings, lets RunWith open it with one scripted interaction,
 * and then looks at the fields and the file. The script has to exist before the dialog opens,
 * because exec returns only after the interaction has closed it. Tests of the program's start go
 * through RunInitialUpdateStep instead, which opens the dialog only when the stored key is
 * missing.
 */
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QtTest/QTest>

#include "game/TimerPeriod.h"
#include "platform/SettingsStore.h"
#include "settings/SettingsDlg.h"
#include "testing/ModalScript.h"
#include "testing/ScopedConfigHome.h"
#include "testing/TypeText.h"

namespace {

// OneLevel, AllLevel, LevelNumber, Music, Sounds.
using Values = std::array<int, 5>;
// In the order of Values: the helpers pair a name with a number by index, so the two orders must
// change together.
constexpr std::array<const char*, 5> kNames = {"OneLevel", "AllLevel", "LevelNumber", "Music", "Sounds"};
// All-levels mode, level 1, music and sounds off. Many tests also store this as their starting
// point, so that a value stored by mistake shows.
constexpr Values kFirstStart = {0, 1, 1, 0, 0};

// Reads the dialog's fields, not its controls. A click on music or sounds, or a choice in the
// list, is not seen here until the dialog takes it in.
Values FieldsOf(const CSettingsDlg& dialog) {
  return {dialog.Values().OneLevel, dialog.Values().AllLevel, dialog.Values().LevelNumber, dialog.Values().Music,
          dialog.Values().Sounds};
}

// The controls carry their numeric ids as object names. An id that is not in the dialog gives a
// null pointer, which the helpers below would dereference.
QCheckBox* Box(QWidget& dialog, const char* id) { return dialog.findChild<QCheckBox*>(QString::fromLatin1(id)); }
QComboBox* List(QWidget& dialog) { return dialog.findChild<QComboBox*>(QStringLiteral("1001")); }

// The boxes 1002, 1003, 1006, 1007 as 0 or 1.
std::array<int, 4> BoxesOf(QWidget& dialog) {
  std::array<int, 4> states{};
  const char* ids[] = {"1002", "1003", "1006", "1007"};
  for (std::size_t i = 0; i < states.size(); ++i) states[i] = Box(dialog, ids[i])->isChecked() ? 1 : 0;
  return states;
}

void ClickBox(QWidget& dialog, const char* id) {
  QCheckBox* box = Box(dialog, id);
  // Clicks near the left edge, where the indicator is. Qt ignores a click on the empty part of a
  // check box wider than its text, so the middle of the box could miss.
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(6, box->height() / 2));
}

// The level must be an index the list has, 0 to 9, since the loops end only when the selection
// gets there. "Уровень 1" stands at index 1, so index and level are the same number.
void ChooseLevel(QWidget& dialog, int level) {
  QComboBox* list = List(dialog);
  while (list->currentIndex() < level) QTest::keyClick(list, Qt::Key_Down);
  while (list->currentIndex() > level) QTest::keyClick(list, Qt::Key_Up);
}

void PressKey(QWidget& dialog, Qt::Key key) {
  // Sends the key to the child that holds the dialog's focus, as a real key press would go, and to
  // the dialog itself when no child has it.
  QWidget* target = dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog;
  QTest::keyClick(target, key);
}

class SettingsDlgTest : public ::testing::Test {
 protected:
  // The store as the end-to-end tests and a user's editor see it: plain INI text.
  void WriteStore(const std::map<std::string, std::string>& values) const {
    // Opening a QFile for writing does not create the directories above it.
    QDir().mkpath(home_.Path() + "/VordexMFC");
    QFile file(home_.Path() + "/VordexMFC/VordexMFC.ini");
    // A failed assertion in a helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    std::string text = "[Software.VordexMFC]\n";
    for (const auto& [name, value] : values) text += name + "=" + value + "\n";
    file.write(text.c_str());
  }
  void WriteStore(const Values& values) const {
    std::map<std::string, std::string> text;
    for (std::size_t i = 0; i < values.size(); ++i) text[kNames[i]] = std::to_string(values[i]);
    WriteStore(text);
  }
  // Reads the file through a QSettings of its own, so it reports what was stored and not what the
  // dialog holds. A missing value comes back as -999, distinct from the 0 and -1 that tests
  // expect.
  [[nodiscard]] Values Stored() const {
    QSettings file(home_.Path() + "/VordexMFC/VordexMFC.ini", QSettings::IniFormat);
    file.beginGroup(SettingsStore::kSection);
    Values values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = file.value(kNames[i], -999).toInt();
    return values;
  }
  [[nodiscard]] bool StoreExists() const { return QFile::exists(home_.Path() + "/VordexMFC/VordexMFC.ini"); }

  // Runs the dialog modally with one interaction, which must close it.
  static void RunWith(CSettingsDlg& dialog, const ModalScript::Step& step) {
    // Made before exec, which blocks: the step runs inside the dialog's own event loop. The dialog
    // belongs to the caller, so its result and fields can still be read afterwards.
    const ModalScript script({step});
    dialog.exec();
    EXPECT_EQ(script.StepsRun(), 1);
    EXPECT_FALSE(script.TimedOut()) << "the interaction left the dialog open";
  }

  // The fixture is built anew for each test, so the home lasts for one test; loops inside a test
  // share it.
  ScopedConfigHome home_;
};

TEST_F(SettingsDlgTest, FirstStartShowsTheDefaultsAndStoresThemBeforeEscape) {
  GameSettings settings;
  CSettingsDlg dialog(settings);
  // Constructing the dialog alone must not write the store, or the start would take the key for an
  // existing one.
  ASSERT_FALSE(StoreExists());
  const ModalScript script({[&](QWidget& modal) {
    EXPECT_EQ(modal.windowTitle(), QStringLiteral("Настройка игры"));
    EXPECT_EQ(List(modal)->count(), 10);
    EXPECT_EQ(List(modal)->currentText(), QStringLiteral("Уровень 1"));
    EXPECT_EQ(BoxesOf(modal), (std::array<int, 4>{0, 1, 0, 0}));
    // Checked while the dialog is still open, so the values cannot come from the way it is closed.
    EXPECT_EQ(Stored(), kFirstStart) << "stored as soon as the dialog opened";
    PressKey(modal, Qt::Key_Escape);
  }});
  RunInitialUpdateStep(dialog);
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(FieldsOf(dialog), kFirstStart);
  EXPECT_EQ(Stored(), kFirstStart);
  // The raw text is read too, because the section heading and the plain name=value lines are what
  // other readers of the file depend on.
  QFile file(home_.Path() + "/VordexMFC/VordexMFC.ini");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("[Software.VordexMFC]\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("\nLevelNumber=1\n")) << text.toStdString();
}

TEST_F(SettingsDlgTest, AnExistingKeyIsLoadedWithoutADialog) {
  WriteStore(Values{1, 0, 7, 1, 0});
  GameSettings settings;
  CSettingsDlg dialog(settings);
  // A script without steps expects no dialog and reports one that opens all the same.
  const ModalScript script;
  RunInitialUpdateStep(dialog);
  EXPECT_FALSE(script.Unexpected()) << "no dialog while the key exists";
  EXPECT_EQ(FieldsOf(dialog), (Values{1, 0, 7, 1, 0}));
}

// What a hand-edited file gives: a value that is not a 32-bit number leaves
// the field as it was (LevelNumber 1, the boxes 0); any other number is taken.
TEST_F(SettingsDlgTest, HandEditedValuesNeverBreakTheLoad) {
  WriteStore(
      {{"OneLevel", "abc"}, {"AllLevel", "-5"}, {"LevelNumber", "99999999999"}, {"Music", "3"}, {"Sounds", "1,2"}});
  GameSettings settings;
  CSettingsDlg dialog(settings);
  EXPECT_TRUE(dialog.LoadSettings());
  // "abc" and "1,2" are no numbers and 99999999999 is above 2147483647, so those three fields keep
  // 0, 0 and 1. -5 and 3 fit and are taken as they are.
  EXPECT_EQ(FieldsOf(dialog), (Values{0, -5, 1, 3, 0}));
  RunWith(dialog, [](QWidget& modal) {
    EXPECT_EQ(BoxesOf(modal), (std::array<int, 4>{0, 1, 1, 0})) << "a field other than 0 shows checked";
    PressKey(modal, Qt::Key_Escape);
  });
}

TEST_F(SettingsDlgTest, ALevelOutsideTheListLeavesNoSelectionAndAcceptingStoresMinusOne) {
  WriteStore(Values{0, 1, 42, 0, 0});
  GameSettings settings;
  CSettingsDlg dialog(settings);
  RunWith(dialog, [](QWidget& modal) {
    // The list ends at index 9, so 42 selects nothing. Accepting takes the index as the level, and
    // that is how -1 gets into the store.
    EXPECT_EQ(List(modal)->currentIndex(), -1);
    EXPECT_TRUE(List(modal)->currentText().isEmpty());
    modal.findChild<QPushButton*>(QStringLiteral("1004"))->click();
  });
  EXPECT_EQ(dialog.Values().LevelNumber, -1);
  EXPECT_EQ(Stored()[2], -1);
}

struct ClickCase {
  const char* label;
  std::vector<const char*> clicks;
  std::array<int, 4> boxes;  // 1002, 1003, 1006, 1007 after the clicks
};

// Adds the parameter to the common fixture, so the cases use the same store and helpers.
class SettingsDlgClickTest : public SettingsDlgTest, public ::testing::WithParamInterface<ClickCase> {};

// The two level-mode boxes force each other, and forcing them shows every
// field again, which undoes a music or sounds click not yet taken in.
TEST_P(SettingsDlgClickTest, LevelModeBoxesForceEachOther) {
  WriteStore(kFirstStart);
  GameSettings settings;
  CSettingsDlg dialog(settings);
  RunWith(dialog, [](QWidget& modal) {
    // For 1006 then 1002, the first click checks music on screen only, its field staying 0. The
    // second forces the level mode and shows all fields again, which clears the music box.
    for (const char* id : GetParam().clicks) ClickBox(modal, id);
    EXPECT_EQ(BoxesOf(modal), GetParam().boxes);
    PressKey(modal, Qt::Key_Escape);
  });
  EXPECT_EQ(Stored(), kFirstStart) << "Escape stores nothing";
  // The handlers' own values stay in the fields after Escape.
  const bool oneLevel = GetParam().boxes[0] == 1;
  // The level-mode click writes these two fields at once, unlike music and sounds, so Escape does
  // not bring them back.
  EXPECT_EQ(dialog.Values().OneLevel, oneLevel ? 1 : 0);
  EXPECT_EQ(dialog.Values().AllLevel, oneLevel ? 0 : 1);
}

// The second of two clicks on 1002 would uncheck it, but the box is forced on again: one of the
// two modes is always chosen. The labels become test names, so they must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Clicks, SettingsDlgClickTest,
                         ::testing::Values(ClickCase{"OneLevel", {"1002"}, {1, 0, 0, 0}},
                                           ClickCase{"CheckedOneLevelAgain", {"1002", "1002"}, {1, 0, 0, 0}},
                                           ClickCase{"CheckedAllLevel", {"1003"}, {0, 1, 0, 0}},
                                           ClickCase{"BackToAllLevel", {"1002", "1003"}, {0, 1, 0, 0}},
                                           ClickCase{"MusicUndoneByALevelBox", {"1006", "1002"}, {1, 0, 0, 0}},
                                           ClickCase{"SoundsUndoneByALevelBox", {"1007", "1003"}, {0, 1, 0, 0}},
                                           ClickCase{"MusicAloneStaysUntilTakenIn", {"1006"}, {0, 1, 1, 0}}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(SettingsDlgTest, LevelNineWithEscapeKeepsTheOldLevel) {
  WriteStore(kFirstStart);
  GameSettings settings;
  CSettingsDlg dialog(settings);
  // Only the loading matters here, so the cast drops the result on purpose.
  static_cast<void>(dialog.LoadSettings());
  RunWith(dialog, [](QWidget& modal) {
    ChooseLevel(modal, 9);
    EXPECT_EQ(List(modal)->currentText(), QStringLiteral("Уровень 9"));
    PressKey(modal, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The chosen level reaches the field only through the accept button, so Escape leaves the 1 that
  // was loaded.
  EXPECT_EQ(dialog.Values().LevelNumber, 1);
  EXPECT_EQ(Stored(), kFirstStart);
  EXPECT_EQ(TimerPeriodFor(dialog.Values().LevelNumber), 37) << "timer 1 is re-armed from the old level";
}

TEST_F(SettingsDlgTest, LevelNineWithAcceptStoresEverythingAndTicksEveryFiveMs) {
  WriteStore(kFirstStart);
  GameSettings settings;
  CSettingsDlg dialog(settings);
  RunWith(dialog, [](QWidget& modal) {
    ChooseLevel(modal, 9);
    ClickBox(modal, "1007");
    QTest::mouseClick(modal.findChild<QPushButton*>(QStringLiteral("1004")), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The one button takes in both the list and the boxes, and the file gets the same five values.
  EXPECT_EQ(FieldsOf(dialog), (Values{0, 1, 9, 0, 1}));
  EXPECT_EQ(Stored(), (Values{0, 1, 9, 0, 1}));
  EXPECT_EQ(TimerPeriodFor(dialog.Values().LevelNumber), 5);
}

// A file the player has kept for years: 700 lines of notes before the
// section, another section after it. A start reads it without the dialog, and
// accepting the dialog changes the LevelNumber line and nothing else.
TEST_F(SettingsDlgTest, AStartAndAnAcceptedDialogChangeOnlyTheValuesLines) {
  QByteArray notes;
  // Each line is 2 + 98 + 2 = 102 bytes, so the section starts 71,400 bytes into the file, far
  // behind what a look at its beginning would find.
  for (int i = 0; i < 700; ++i) notes += "; " + QByteArray(98, 'n') + "\r\n";
  const QByteArray section = "[Software.VordexMFC]\r\nAllLevel=1\r\nLevelNumber=";
  // Repeated names, a comment and a last line without an end: a store that parsed the file and
  // wrote it out again would lose some of this.
  const QByteArray rest = "\r\nMusic=0\r\nOneLevel=0\r\nSounds=0\r\n\r\n[Other]\r\nSounds=5\r\nSounds=6\r\n# end";
  QDir().mkpath(home_.Path() + "/VordexMFC");
  QFile file(home_.Path() + "/VordexMFC/VordexMFC.ini");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(notes + section + "2" + rest);
  // Closed before the dialog reads it, since the text may still be in QFile's buffer until then.
  file.close();

  GameSettings settings;
  CSettingsDlg dialog(settings);
  {
    // The braces end this script before RunWith makes its own, so the one that expects no dialog
    // is gone when a dialog does open.
    const ModalScript none;
    RunInitialUpdateStep(dialog);
    EXPECT_FALSE(none.Unexpected()) << "the key exists, however far into the file";
  }
  EXPECT_EQ(FieldsOf(dialog), (Values{0, 1, 2, 0, 0}));
  RunWith(dialog, [](QWidget& modal) {
    ChooseLevel(modal, 5);
    QTest::mouseClick(modal.findChild<QPushButton*>(QStringLiteral("1004")), Qt::LeftButton);
  });
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Compared byte for byte; only the 2 became a 5. EXPECT_TRUE keeps a mismatch from printing both
  // texts of 71 KB.
  EXPECT_TRUE(file.readAll() == notes + section + "5" + rest);
}

// Enter is the standard OK: the boxes are taken in, nothing is stored, the
// list is ignored; the next opening brings the stored values back.
TEST_F(SettingsDlgTest, EnterTakesTheBoxesInAndStoresNothing) {
  WriteStore(kFirstStart);
  GameSettings settings;
  CSettingsDlg dialog(settings);
  RunWith(dialog, [](QWidget& modal) {
    ClickBox(modal, "1006");
    ChooseLevel(modal, 9);
    // The list gets the focus so that Enter does not fall on the accept button, which would store.
    List(modal)->setFocus();
    PressKey(modal, Qt::Key_Return);
  });
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // Music went from box to field, but the level is still 1 although the list showed 9.
  EXPECT_EQ(FieldsOf(dialog), (Values{0, 1, 1, 1, 0}));
  EXPECT_EQ(Stored(), kFirstStart);

  // The same dialog object opened again: its Music field held 1 after Enter, and reading the store
  // on opening puts it back to 0.
  RunWith(dialog, [](QWidget& modal) {
    EXPECT_EQ(BoxesOf(modal), (std::array<int, 4>{0, 1, 0, 0}));
    EXPECT_EQ(List(modal)->currentIndex(), 1);
    EXPECT_EQ(List(modal)->count(), 10) << "the list is filled afresh on every opening";
    PressKey(modal, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.Values().Music, 0);
}

struct EnterCase {
  const char* label;
  const char* focus;  // the control that has the focus when Enter is pressed
  bool stores;        // "Принимаю" has it: Enter presses it, which stores
};

class SettingsDlgEnterTest : public SettingsDlgTest, public ::testing::WithParamInterface<EnterCase> {};

// Enter presses a push button only while it has the focus; anywhere else it is the standard OK.
TEST_P(SettingsDlgEnterTest, EnterActsOnTheFocusedControl) {
  WriteStore(kFirstStart);
  GameSettings settings;
  CSettingsDlg dialog(settings);
  RunWith(dialog, [](QWidget& modal) {
    ChooseLevel(modal, 9);
    ClickBox(modal, "1007");
    // Set last, because the click on the sounds box before it can move the focus.
    modal.findChild<QWidget*>(QString::fromLatin1(GetParam().focus))->setFocus();
    PressKey(modal, Qt::Key_Return);
  });
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Values().Sounds, 1) << "the boxes are taken in either way";
  const Values accepted = {0, 1, 9, 0, 1};
  // Both ways end as Accepted, so the store and the level are what tell them apart.
  EXPECT_EQ(Stored(), GetParam().stores ? accepted : kFirstStart);
  EXPECT_EQ(dialog.Values().LevelNumber, GetParam().stores ? 9 : 1);
}

INSTANTIATE_TEST_SUITE_P(Focus, SettingsDlgEnterTest,
                         ::testing::Values(EnterCase{"OnTheLevelBox", "1001", false},
                                           EnterCase{"OnACheckBox", "1002", false},
                                           EnterCase{"OnTheSoundsBox", "1007", false},
                                           EnterCase{"OnTheAcceptButton", "1004", true}),
                         [](const auto& test) { return std::string(test.param.label); });

// On an opening the level box has the focus, its text selected: the first
// Enter there is the standard OK. Neither the box nor its completion of what
// was typed takes it first.
TEST_F(SettingsDlgTest, TheFirstEnterInTheLevelBoxIsTheStandardOk) {
  // The order counts: the cases share one home, and the first start needs it empty. Its dialog
  // stores the defaults on opening, so no later case could be a first start.
  const struct {
    const char* label;
    bool stored;
    const char* typed;
  } cases[] = {{"first start", false, ""}, {"stored settings", true, ""}, {"a level typed", true, "Уровень 7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.stored) WriteStore(kFirstStart);
    GameSettings settings;
    CSettingsDlg dialog(settings);
    RunWith(dialog, [&c](QWidget& modal) {
      QWidget* focus = modal.focusWidget();
      // The focus may be on the edit field inside the list box instead of the box itself. Failing
      // here leaves the dialog open, which RunWith then reports.
      ASSERT_TRUE(focus == List(modal) || List(modal)->isAncestorOf(focus));
      TypeText(focus, QString::fromUtf8(c.typed));
      PressKey(modal, Qt::Key_Return);
    });
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The typed "Уровень 7" does not become the level: the standard OK ignores the list, so the
    // field stays 1.
    EXPECT_EQ(FieldsOf(dialog), kFirstStart);
    EXPECT_EQ(Stored(), kFirstStart);
  }
}

TEST_F(SettingsDlgTest, TheCloseBoxCancels) {
  WriteStore(kFirstStart);
  GameSettings settings;
  CSettingsDlg dialog(settings);
  RunWith(dialog, [](QWidget& modal) {
    ClickBox(modal, "1006");
    modal.close();
  });
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // The music box was checked when the dialog closed, but closing does not take the boxes in.
  EXPECT_EQ(dialog.Values().Music, 0);
}

TEST_F(SettingsDlgTest, ControlsFollowTheTemplatesTabOrderInsideTheDialog) {
  GameSettings settings;
  CSettingsDlg dialog(settings);
  QStringList order;
  QWidget* start = List(dialog);
  // The focus chain is a ring, so the walk ends when it is back at the list. Widgets without a
  // name or not reachable by Tab are passed over.
  QWidget* w = start;
  do {
    if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()) order << w->objectName();
    w = w->nextInFocusChain();
  } while (w != start);
  EXPECT_EQ(order, (QStringList{"1001", "1002", "1003", "1006", "1007", "1004"}));

  for (const char* id : {"1001", "1002", "1003", "1004", "1006", "1007"}) {
    const QWidget* control = dialog.findChild<QWidget*>(QString::fromLatin1(id));
    ASSERT_NE(control, nullptr) << id;
    // geometry() is in the parent's coordinates, so the comparison holds for controls placed
    // directly in the dialog.
    EXPECT_TRUE(dialog.rect().contains(control->geometry())) << id;
  }
  // A default button would be pressed by Enter from other controls and store the settings; Enter
  // there must stay the plain OK.
  EXPECT_FALSE(dialog.findChild<QPushButton*>(QStringLiteral("1004"))->isDefault());
}

}  // namespace
