// "Настройка игры" as the player drives it, over a registry key of the test's
// own: what each opening shows, what the level-mode boxes do, and what each
// way of closing keeps in the fields and stores in the key.
#include "app/win32/SettingsDialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "app/win32/DialogIds.h"
#include "testing/win32/DialogScript.h"
#include "testing/win32/ScopedRegistryKey.h"

namespace {

using namespace dialog_input;

// OneLevel, AllLevel, LevelNumber, Music, Sounds.
using Values = std::array<int, 5>;
// The names stand in the order of Values. Store and Stored pair them by index, and FieldsOf lists
// the fields in the same order, so a change to one needs the same change in the others.
const std::array<std::wstring, 5> kNames = {L"OneLevel", L"AllLevel", L"LevelNumber", L"Music", L"Sounds"};
constexpr Values kFirstStart = {0, 1, 1, 0, 0};
// The boxes 1002, 1003, 1006, 1007, checked or not.
using Boxes = std::array<bool, 4>;
// In the order of Boxes, which BoxesOf fills by index.
constexpr std::array<int, 4> kBoxIds = {IDC_ONE_LEVEL, IDC_ALL_LEVEL, IDC_MUSIC, IDC_SOUNDS};

Values FieldsOf(const GameSettings& values) {
  return {values.OneLevel, values.AllLevel, values.LevelNumber, values.Music, values.Sounds};
}

Boxes BoxesOf(HWND dialog) {
  Boxes boxes{};
  for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = Checked(dialog, kBoxIds[i]);
  return boxes;
}

// The index in the list is the level number itself: index 7 shows "Уровень 7", so the ten entries
// run from 0 to 9. With nothing selected this gives CB_ERR, which is -1.
int Selected(HWND dialog) { return static_cast<int>(SendDlgItemMessageW(dialog, IDC_LEVEL_LIST, CB_GETCURSEL, 0, 0)); }

// CB_SETCURSEL sends the dialog no CBN_SELCHANGE, so the dialog learns of the new level when it
// reads the list itself.
void Select(HWND dialog, int level) { SendDlgItemMessageW(dialog, IDC_LEVEL_LIST, CB_SETCURSEL, level, 0); }

class SettingsDialogTest : public testing::Test {
 protected:
  // Writes to the key alone and leaves settings_ as it is, so a test can make the two differ.
  void Store(const Values& values) const {
    for (std::size_t i = 0; i < values.size(); ++i) key_.SetDword(kNames[i], values[i]);
  }
  // The five values as REG_DWORDs of 4 bytes; -999 for a value that is missing or of another kind.
  [[nodiscard]] Values Stored() const {
    Values values{};
    // The marker is not -1, because that is a value the dialog can really store when no level is
    // selected.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = key_.Dword(kNames[i]).value_or(-999);
    return values;
  }

  // Opens the dialog once over settings_ with one step, which must close it.
  void RunWith(const DialogScript::Step& step) {
    const DialogScript script({step});
    // Run is modal, so the script has to be in place first. The dialog object is new on each call,
    // but settings_ is the fixture's, so fields carry over from one run to the next within a test.
    SettingsDialog(settings_, key_.Path()).Run(nullptr);
    EXPECT_EQ(script.StepsRun(), 1);
    EXPECT_FALSE(script.TimedOut()) << "the step left the dialog open";
  }

  ScopedRegistryKey key_{L"VordexMFC"};
  GameSettings settings_;
};

TEST_F(SettingsDialogTest, FirstStartShowsTheDefaultsAndStoresThemBeforeEscape) {
  // RunInitial shows the dialog when the key is missing and merely loads when it exists, so a
  // leftover key would make this test check the wrong path.
  ASSERT_FALSE(key_.Exists());
  const DialogScript script({[&](HWND dialog) {
    EXPECT_EQ(Text(dialog), L"Настройка игры");
    EXPECT_EQ(SendDlgItemMessageW(dialog, IDC_LEVEL_LIST, CB_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(ItemText(dialog, IDC_LEVEL_LIST), L"Уровень 1");
    EXPECT_EQ(BoxesOf(dialog), (Boxes{false, true, false, false}));
    // Read from inside the step, while the dialog is still open, so closing it cannot be what
    // stored the values.
    EXPECT_EQ(Stored(), kFirstStart) << "stored as soon as the dialog opened";
    PressKey(GetDlgItem(dialog, IDC_LEVEL_LIST), VK_ESCAPE);
  }});
  SettingsDialog(settings_, key_.Path()).RunInitial(nullptr);
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(FieldsOf(settings_), kFirstStart);
  EXPECT_EQ(Stored(), kFirstStart);
  const auto level = key_.Get(L"LevelNumber");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(level->bytes.size(), 4u);
  EXPECT_EQ(key_.Names().size(), 5u) << "nothing else under the key";
}

TEST_F(SettingsDialogTest, AnExistingKeyIsLoadedWithoutADialog) {
  Store({1, 0, 7, 1, 0});
  // A script without steps just watches: a caption in its list would mean that a dialog had
  // opened.
  const DialogScript script;
  SettingsDialog(settings_, key_.Path()).RunInitial(nullptr);
  EXPECT_TRUE(script.Captions().empty()) << "no dialog while the key exists";
  EXPECT_EQ(FieldsOf(settings_), (Values{1, 0, 7, 1, 0}));
}

TEST_F(SettingsDialogTest, AnOpeningShowsTheStoredValuesOverTheFields) {
  Store({1, 0, 7, 1, 0});
  // These two fields are set against the stored zeros, so the boxes show which side wins: AllLevel
  // and Sounds must appear unchecked.
  settings_.AllLevel = 1;
  settings_.Sounds = 1;
  RunWith([](HWND dialog) {
    EXPECT_EQ(Selected(dialog), 7);
    EXPECT_EQ(ItemText(dialog, IDC_LEVEL_LIST), L"Уровень 7");
    EXPECT_EQ(BoxesOf(dialog), (Boxes{true, false, true, false}));
    Close(dialog);
  });
}

// The template's texts, places in dialog units and tab order.
TEST_F(SettingsDialogTest, TheTemplateHasItsTextsPlacesAndTabOrder) {
  Store(kFirstStart);
  struct Control {
    int id;
    const wchar_t* text;
    RECT place;  // x, y, width, height
  };
  RunWith([](HWND dialog) {
    const Control controls[] = {
        {IDC_ONE_LEVEL, L"Играть все время на одном уровне", {10, 75, 136, 10}},
        {IDC_ALL_LEVEL, L"Уровень игры постепенно увеличивается", {10, 95, 157, 10}},
        {IDC_MUSIC, L"Играет музыка", {9, 112, 155, 10}},
        {IDC_SOUNDS, L"Звучат звуки", {9, 130, 155, 10}},
        {IDC_ACCEPT, L"Принимаю", {65, 159, 50, 14}},
    };
    for (const Control& control : controls) {
      const HWND window = GetDlgItem(dialog, control.id);
      ASSERT_NE(window, nullptr) << control.id;
      EXPECT_EQ(Text(window), control.text) << control.id;
      // Each of x, y, width and height in pixels, as the dialog manager maps them.
      RECT expected = control.place;
      MapDialogRect(dialog, &expected);
      RECT actual{};
      GetWindowRect(window, &actual);
      // GetWindowRect answers in screen coordinates. Mapping both corners from the screen to the
      // dialog makes them comparable with the template's places.
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
      EXPECT_EQ(actual.left, expected.left) << control.id;
      EXPECT_EQ(actual.top, expected.top) << control.id;
      EXPECT_EQ(actual.right - actual.left, expected.right) << control.id;
      EXPECT_EQ(actual.bottom - actual.top, expected.bottom) << control.id;
    }
    RECT client{};
    GetClientRect(dialog, &client);
    RECT size = {0, 0, 187, 181};
    MapDialogRect(dialog, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    // The dialog manager gives a push button the default style while it has the focus, so this is
    // checked before anything moves the focus there.
    const bool defaultButton = (GetWindowLongW(GetDlgItem(dialog, IDC_ACCEPT), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0;
    EXPECT_FALSE(defaultButton) << "Принимаю is not the default button";

    std::vector<int> order;
    HWND item = GetDlgItem(dialog, IDC_LEVEL_LIST);
    // Six controls take seven steps: the last entry must be the list again, which proves that the
    // tab order closes on itself. GetNextDlgTabItem looks up the next control without moving the
    // focus.
    for (int i = 0; i < 7; ++i) {
      order.push_back(GetDlgCtrlID(item));
      item = GetNextDlgTabItem(dialog, item, FALSE);
    }
    EXPECT_EQ(order, (std::vector<int>{IDC_LEVEL_LIST, IDC_ONE_LEVEL, IDC_ALL_LEVEL, IDC_MUSIC, IDC_SOUNDS, IDC_ACCEPT,
                                       IDC_LEVEL_LIST}));
    Close(dialog);
  });
}

// A click on a level-mode box checks it and clears the other, and puts the
// music and sounds boxes back to their fields.
TEST_F(SettingsDialogTest, TheLevelModeBoxesAreExclusiveAndUndoUnstoredClicks) {
  struct Case {
    const char* name;
    Values stored;
    std::vector<int> clicks;
    Boxes boxes;
  };
  // In MusicThenLevelMode the music box is ticked, but its field is still 0, so the click on a
  // level mode clears it again. SoundsOffThenLevelMode is the reverse: the box is cleared while
  // its field is 1, and the second click ticks it again.
  const Case cases[] = {
      {"OneLevelAlreadyChecked", {1, 0, 3, 0, 0}, {IDC_ONE_LEVEL}, {true, false, false, false}},
      {"OneLevelFromAllLevel", {0, 1, 3, 0, 0}, {IDC_ONE_LEVEL}, {true, false, false, false}},
      {"AllLevelAlreadyChecked", {0, 1, 3, 0, 0}, {IDC_ALL_LEVEL}, {false, true, false, false}},
      {"AllLevelFromOneLevel", {1, 0, 3, 1, 1}, {IDC_ALL_LEVEL}, {false, true, true, true}},
      {"MusicThenLevelMode", {0, 1, 3, 0, 0}, {IDC_MUSIC, IDC_ONE_LEVEL}, {true, false, false, false}},
      {"SoundsOffThenLevelMode", {0, 1, 3, 0, 1}, {IDC_SOUNDS, IDC_ALL_LEVEL}, {false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Storing on each turn also resets the fields left by the case before, because opening the
    // dialog loads the stored values over them.
    Store(c.stored);
    RunWith([&](HWND dialog) {
      for (const int id : c.clicks) Click(dialog, id);
      EXPECT_EQ(BoxesOf(dialog), c.boxes);
      Close(dialog);
    });
    // A level-mode click goes straight into the fields and Cancel does not take it back. After
    // OneLevelFromAllLevel the fields say 1, 0 while the key still says 0, 1.
    EXPECT_EQ(settings_.OneLevel, c.boxes[0] ? 1 : 0) << "the click's fields stay after Cancel";
    EXPECT_EQ(settings_.AllLevel, c.boxes[1] ? 1 : 0);
    EXPECT_EQ(Stored(), c.stored);
  }
}

// Each way of closing after the player chose level 9 and ticked music.
TEST_F(SettingsDialogTest, OnlyTheAcceptButtonStoresAndOnlyItTakesTheLevel) {
  // Differs from what the step sets, level 9 and music on, so each result shows which changes got
  // through.
  constexpr Values kStored = {0, 1, 3, 0, 0};
  struct Case {
    const char* name;
    void (*close)(HWND dialog);
    Values fields;
    Values stored;
  };
  // Three outcomes. The accept button puts level and music into fields and key. Enter elsewhere
  // keeps the ticked music in the fields, but the level stays 3 and the key is untouched. Escape
  // and the close box leave both as they were.
  const Case cases[] = {
      {"Accept", [](HWND d) { Click(d, IDC_ACCEPT); }, {0, 1, 9, 1, 0}, {0, 1, 9, 1, 0}},
      {"EnterOnAccept",
       [](HWND d) {
         // Enter reaches the button because the button has the focus; pressed in the list or on a
         // box it stores nothing, as the next two cases show.
         Focus(d, IDC_ACCEPT);
         PressKey(GetDlgItem(d, IDC_ACCEPT), VK_RETURN);
       },
       {0, 1, 9, 1, 0},
       {0, 1, 9, 1, 0}},
      {"EnterInTheList", [](HWND d) { PressKey(GetDlgItem(d, IDC_LEVEL_LIST), VK_RETURN); }, {0, 1, 3, 1, 0}, kStored},
      {"EnterOnABox",
       [](HWND d) {
         // Enter on a focused check box does not toggle it: Sounds stays 0 in the expected fields.
         Focus(d, IDC_SOUNDS);
         PressKey(GetDlgItem(d, IDC_SOUNDS), VK_RETURN);
       },
       {0, 1, 3, 1, 0},
       kStored},
      {"Escape", [](HWND d) { PressKey(GetDlgItem(d, IDC_LEVEL_LIST), VK_ESCAPE); }, kStored, kStored},
      {"CloseBox", [](HWND d) { Close(d); }, kStored, kStored},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(kStored);
    RunWith([&](HWND dialog) {
      Select(dialog, 9);
      Click(dialog, IDC_MUSIC);
      c.close(dialog);
    });
    EXPECT_EQ(FieldsOf(settings_), c.fields);
    EXPECT_EQ(Stored(), c.stored);
  }
}

TEST_F(SettingsDialogTest, ALevelOutsideTheListLeavesNoSelectionAndAcceptingStoresMinusOne) {
  // Level 42 lies past the ten entries, so nothing is selected. Accepting reads the selection as
  // CB_ERR, and that -1 goes into both the field and the key.
  Store({0, 1, 42, 0, 0});
  RunWith([](HWND dialog) {
    EXPECT_EQ(Selected(dialog), CB_ERR);
    EXPECT_EQ(ItemText(dialog, IDC_LEVEL_LIST), L"");
    Click(dialog, IDC_ACCEPT);
  });
  EXPECT_EQ(settings_.LevelNumber, -1);
  EXPECT_EQ(Stored(), (Values{0, 1, -1, 0, 0}));
}

// A hand-edited key: a value of another kind leaves its field, and the
// dialog stores the five values back as REG_DWORDs.
TEST_F(SettingsDialogTest, HandEditedValuesNeverBreakTheOpening) {
  key_.SetText(L"LevelNumber", L"5");
  key_.SetDword(L"AllLevel", 1);
  // Two bytes of REG_BINARY are wrong in both type and size for a number.
  const std::array<BYTE, 2> shortValue = {1, 0};
  key_.Set(L"Music", REG_BINARY, shortValue.data(), shortValue.size());
  // Set to 2 so that the selection shows its source: neither the 1 of a first start nor the 5 in
  // the text value.
  settings_.LevelNumber = 2;
  RunWith([](HWND dialog) {
    EXPECT_EQ(Selected(dialog), 2);
    Click(dialog, IDC_ACCEPT);
  });
  // Stored gives -999 for a value of another kind, so this match also proves that LevelNumber and
  // Music were rewritten as numbers and that the missing OneLevel and Sounds were added.
  EXPECT_EQ(Stored(), (Values{0, 1, 2, 0, 0}));
}

}  // namespace
