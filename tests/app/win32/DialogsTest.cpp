// The shell's prompts and boxes as the player meets them: the name prompt
// and the close question behind Win32Prompts, the channel's error box, the
// about box and the ten best.
#include "app/win32/Dialogs.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/win32/DialogIds.h"
#include "records/Records.h"
#include "testing/TempDirTest.h"
#include "testing/win32/DialogScript.h"

namespace {

using namespace dialog_input;

// The static text of a message box.
constexpr int kMessageText = 0xFFFF;

// One way of answering the name prompt. The name is typed as UTF-16 and comes back as Windows-1251
// bytes, empty when the prompt was dismissed. A plain function pointer is enough for close, as the
// helpers below capture nothing.
struct NameCase {
  const char* name;
  std::wstring typed;
  void (*close)(HWND dialog);
  std::string taken;  // Windows-1251
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class NamePromptTest : public testing::TestWithParam<NameCase> {};

TEST_P(NamePromptTest, TakesWhatWasTypedOnlyOnOk) {
  const NameCase& c = GetParam();
  // The prompt is modal and AskName returns after it has closed, so the script that drives it must
  // exist before the call. The checks on the open dialog therefore sit inside the step.
  const DialogScript script({[&](HWND dialog) {
    EXPECT_EQ(Text(dialog), L"Введите ваше имя:");
    EXPECT_EQ(ItemText(dialog, IDC_NAME_EDIT), L"") << "the box starts empty";
    Type(GetDlgItem(dialog, IDC_NAME_EDIT), c.typed);
    // substr clamps its count, so a shorter name is compared whole, while the fifteen letters of
    // FifteenCharacters are expected without their last.
    EXPECT_EQ(ItemText(dialog, IDC_NAME_EDIT), c.typed.substr(0, 14)) << "a fifteenth character cannot be typed";
    c.close(dialog);
  }});
  Win32Prompts prompts(nullptr);
  EXPECT_EQ(prompts.AskName(), c.taken);
  // The dismissed cases expect an empty name, which a prompt that never opened could give as well;
  // the step count tells the two apart.
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
}

void PressOk(HWND dialog) { Click(dialog, IDOK); }
// The key goes to the edit box, where the player is typing, and not to a button: the Enter case
// expects the dialog to take it as OK, the Escape case as a dismissal.
void EnterInTheBox(HWND dialog) { PressKey(GetDlgItem(dialog, IDC_NAME_EDIT), VK_RETURN); }
void EscapeInTheBox(HWND dialog) { PressKey(GetDlgItem(dialog, IDC_NAME_EDIT), VK_ESCAPE); }

// Expected bytes are spelled in hex because the source text is not in Windows-1251:
// \xC8\xE2\xE0\xED is "Иван", and \xC0 to \xCD are the fourteen letters А to Н, with О (\xCE) cut
// off. A character outside the code page becomes a question mark and its neighbour survives, so
// "名a" gives "?a".
INSTANTIATE_TEST_SUITE_P(Names, NamePromptTest,
                         testing::Values(NameCase{"Ok", L"Иван", PressOk, "\xC8\xE2\xE0\xED"},
                                         NameCase{"Enter", L"Vordex 1", EnterInTheBox, "Vordex 1"},
                                         // A fifteenth character cannot be typed.
                                         NameCase{"FifteenCharacters", L"АБВГДЕЖЗИЙКЛМНО", PressOk,
                                                  "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD"},
                                         NameCase{"OutsideTheCodePage", L"名a", PressOk, "?a"},
                                         NameCase{"Escape", L"Иван", EscapeInTheBox, ""},
                                         NameCase{"CloseBox", L"Иван", Close, ""}),
                         [](const testing::TestParamInfo<NameCase>& param) { return std::string(param.param.name); });

// A plain TEST may share the name of the fixture, since the parameterized suite is registered as
// Names/NamePromptTest.
TEST(NamePromptTest, APasteIsCutAtTheLimitToo) {
  const DialogScript script({[](HWND dialog) {
    const HWND box = GetDlgItem(dialog, IDC_NAME_EDIT);
    // EM_REPLACESEL puts all twenty characters in at once, as a paste does, and fourteen stay.
    // WM_SETTEXT would prove nothing here, because an edit control's text limit does not apply to
    // it.
    SendMessageW(box, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"0123456789ABCDEFGHIJ"));
    EXPECT_EQ(Text(box), L"0123456789ABCD");
    Click(dialog, IDOK);
  }});
  EXPECT_EQ(Win32Prompts(nullptr).AskName(), "0123456789ABCD");
}

struct LeaveCase {
  const char* name;
  int button;  // the command the answer gives
  bool leave;
};

void PrintTo(const LeaveCase& c, std::ostream* out) { *out << c.name; }

class LeaveQuestionTest : public testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveQuestionTest, OnlyOkLeaves) {
  // GetParam is static, so the step can read the case without capturing anything.
  const DialogScript script({[](HWND box) {
    EXPECT_EQ(Text(box), L"В Н И М А Н И Е ! ! !");
    // The blanks at both ends belong to the text and are compared too.
    EXPECT_EQ(ItemText(box, kMessageText), L" Уверены, что хотите выйти ");
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
    EXPECT_NE(GetDlgItem(box, IDCANCEL), nullptr);
    // Zero stands for no button. It cannot clash with a real answer, as IDOK is 1 and IDCANCEL is
    // 2.
    if (GetParam().button == 0) {
      PressKey(box, VK_ESCAPE);
    } else {
      Click(box, GetParam().button);
    }
  }});
  // Escape in a message box that has a Cancel button counts as Cancel, so the Escape case expects
  // the same false as the Cancel case.
  EXPECT_EQ(Win32Prompts(nullptr).AskLeave(), GetParam().leave);
  EXPECT_EQ(script.StepsRun(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, LeaveQuestionTest,
                         testing::Values(LeaveCase{"Ok", IDOK, true}, LeaveCase{"Cancel", IDCANCEL, false},
                                         LeaveCase{"Escape", 0, false}),
                         [](const testing::TestParamInfo<LeaveCase>& param) { return std::string(param.param.name); });

TEST(ChannelErrorTest, TellsTheLinuxBuildsTextsWithOnlyOk) {
  const DialogScript script({[](HWND box) {
    EXPECT_EQ(Text(box), L"VordexMFC");
    EXPECT_EQ(ItemText(box, kMessageText), L"ERROR - Create mail slot for two player");
    EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
    EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);
    Click(box, IDOK);
  }});
  ShowChannelError(nullptr);
  // ShowChannelError returns nothing to compare, so the step count is the proof that the box was
  // shown and its texts were checked.
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
}

TEST(AboutBoxTest, ShowsTheTitleAndVersionAndClosesOnOk) {
  const DialogScript script({[](HWND dialog) {
    EXPECT_EQ(Text(dialog), L"About Big Vordex");
    // The children are walked in z-order, which in a dialog is the order of its template. The
    // checks thus fix the order too: icon, text, OK button. Moving a control in the template
    // breaks them.
    const HWND icon = GetWindow(dialog, GW_CHILD);
    // A failed ASSERT returns from the step alone, before the key press that closes the box.
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetWindowLongW(icon, GWL_STYLE) & SS_TYPEMASK, SS_ICON);
    const HWND text = GetWindow(icon, GW_HWNDNEXT);
    EXPECT_EQ(Text(text), L"Big Vordex Version 1.0");
    EXPECT_EQ(GetWindow(text, GW_HWNDNEXT), GetDlgItem(dialog, IDOK));
    EXPECT_EQ(ItemText(dialog, IDOK), L"OK");
    RECT client{};
    GetClientRect(dialog, &client);
    // The size is given in dialog units. MapDialogRect turns it into pixels with the dialog's own
    // font, so the check holds whatever font size or scaling is in use. A client rectangle starts
    // at 0, 0, so right and bottom are its width and height.
    RECT size = {0, 0, 235, 55};
    MapDialogRect(dialog, &size);
    EXPECT_EQ(client.right, size.right);
    EXPECT_EQ(client.bottom, size.bottom);
    PressKey(GetDlgItem(dialog, IDOK), VK_RETURN);
  }});
  ShowAboutBox(nullptr);
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
}

class RecordsDialogTest : public TempDirTest {};

TEST_F(RecordsDialogTest, ShowsTheTenBestAsTheTableHoldsThem) {
  CRecords records;
  // The table is built as the byte image of its entries laid end to end, the form ReadTable takes.
  // Scores fall by 900 from slot to slot, so the entries are already in descending order.
  std::array<std::byte, CRecords::kEntries * sizeof(RecordEntry)> file{};
  for (int i = 0; i < CRecords::kEntries; ++i) {
    RecordEntry entry;
    entry.Score = static_cast<uint32_t>(10000 - 900 * i);
    entry.Lines = 50 - i;
    entry.Seconds = 60 * i + 5;
    // The first name is "Иван" in Windows-1251 and checks the conversion for display. The second
    // has an ampersand, which controls treat as a mnemonic mark; its cell must still read back as
    // "a&b".
    const std::string name = i == 0 ? "\xC8\xE2\xE0\xED" : i == 1 ? "a&b" : "Player" + std::to_string(i);
    // copy adds no NUL, and the limit leaves the last byte of Name untouched, so the terminator
    // has to come from the entry's own initial state.
    name.copy(entry.Name, sizeof entry.Name - 1);
    std::memcpy(file.data() + i * sizeof(RecordEntry), &entry, sizeof entry);
  }
  records.ReadTable(file);

  // Cell ids run in tens by row: row 0 holds the headings and rows 1 to 10 the players. Row 10,
  // column 4 is the base plus 104, so the base plus 110 would open an eleventh row.
  const auto cell = [](HWND dialog, int row, int column) {
    return ItemText(dialog, IDC_RECORDS_CELL + 10 * row + column);
  };
  const DialogScript script({[&](HWND dialog) {
    EXPECT_EQ(Text(dialog), L"Рекорды");
    const std::vector<std::wstring> headings = {cell(dialog, 0, 0), cell(dialog, 0, 1), cell(dialog, 0, 2),
                                                cell(dialog, 0, 3), cell(dialog, 0, 4)};
    EXPECT_EQ(headings, (std::vector<std::wstring>{L"Место", L"Имя", L"Очки", L"Линии", L"Время"}));
    const std::vector<std::wstring> first = {cell(dialog, 1, 0), cell(dialog, 1, 1), cell(dialog, 1, 2),
                                             cell(dialog, 1, 3), cell(dialog, 1, 4)};
    EXPECT_EQ(first, (std::vector<std::wstring>{L"1", L"Иван", L"10000", L"50", L"00:05"}));
    EXPECT_EQ(cell(dialog, 2, 1), L"a&b");
    const std::vector<std::wstring> last = {cell(dialog, 10, 0), cell(dialog, 10, 1), cell(dialog, 10, 2),
                                            cell(dialog, 10, 3), cell(dialog, 10, 4)};
    // Slot 9 gives 10000 - 8100 = 1900 points, 50 - 9 = 41 lines and 60 * 9 + 5 = 545 seconds,
    // shown as 09:05.
    EXPECT_EQ(last, (std::vector<std::wstring>{L"10", L"Player9", L"1900", L"41", L"09:05"}));
    EXPECT_EQ(GetDlgItem(dialog, IDC_RECORDS_CELL + 110), nullptr) << "no row for the spare slot";
    PressKey(GetDlgItem(dialog, IDOK), VK_ESCAPE);
  }});
  ShowRecordsDialog(nullptr, records);
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
}

}  // namespace
