/*
 * Drives the modal name dialog through four ways of closing it and checks which text ends up in
 * PlayerName. exec() blocks until the dialog closes, so the typing and the closing are handed to a
 * ModalScript beforehand, which runs them on the open window. The result is read once exec() has
 * returned: OK and Enter give the typed name, Escape and the close box an empty one.
 */
#include <gtest/gtest.h>

#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "records/NameDlg.h"
#include "testing/ModalScript.h"
#include "testing/TypeText.h"

namespace {

enum class Closing { OkButton, Enter, Escape, CloseBox };

struct NameCase {
  const char* label;
  QString typed;
  Closing closing;
  QString expected;
};

class NameDlgTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameDlgTest, TakesTheTypedNameOnlyOnOk) {
  const NameCase& c = GetParam();
  CNameDlg dialog;
  const ModalScript script({[&c](QWidget& modal) {
    EXPECT_EQ(modal.windowTitle(), QStringLiteral("Введите ваше имя:"));
    auto* edit = modal.findChild<QLineEdit*>(QStringLiteral("1000"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->text().isEmpty());
    TypeText(edit, c.typed);
    switch (c.closing) {
      case Closing::OkButton:
        QTest::mouseClick(modal.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
        break;
      case Closing::Enter:
        QTest::keyClick(edit, Qt::Key_Return);
        break;
      case Closing::Escape:
        QTest::keyClick(edit, Qt::Key_Escape);
        break;
      case Closing::CloseBox:
        modal.close();
        break;
    }
  }});
  dialog.exec();
  // One step run without a timeout shows that the dialog did open; an empty PlayerName alone would
  // pass the Escape and close box cases even if it never had.
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
  EXPECT_EQ(dialog.PlayerName, c.expected);
}

// Of seventeen letters typed, A to Q, fourteen are left, A to N.
INSTANTIATE_TEST_SUITE_P(Closings, NameDlgTest,
                         ::testing::Values(NameCase{"OkButton", "Вася", Closing::OkButton, "Вася"},
                                           NameCase{"Enter", "Petya", Closing::Enter, "Petya"},
                                           NameCase{"FifteenthCharacterRefused", "ABCDEFGHIJKLMNOPQ", Closing::OkButton,
                                                    "ABCDEFGHIJKLMN"},
                                           NameCase{"EscapeLeavesItEmpty", "Вася", Closing::Escape, ""},
                                           NameCase{"CloseBoxLeavesItEmpty", "Вася", Closing::CloseBox, ""}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
