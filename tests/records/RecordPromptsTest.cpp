/*
 * Runs the two calls through which a score may enter the records table, OfferRecord and
 * ConfirmClose, with Qt dialogs answered by a ModalScript. The tenth score of the table is 200, so
 * a score up to 200 opens no dialog, and a higher one leads to the name dialog, when closing after
 * a question first. Each script is built before the call, because the call returns only once its
 * dialogs are closed. The table and its file then show what was recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "game/Glass.h"
#include "game/Random.h"
#include "records/DialogPrompts.h"
#include "records/RecordPrompts.h"
#include "records/Records.h"
#include "testing/ModalScript.h"
#include "testing/TempDirectory.h"
#include "testing/TypeText.h"

namespace fs = std::filesystem;

namespace {

// A records table on the default table (tenth score 200) in a fresh directory.
class RecordPromptsTest : public ::testing::Test {
 protected:
  // The table is built here and not as a plain member, because its constructor draws the default
  // names and needs the seeded generator.
  void SetUp() override {
    Random::Seed(Random::kInitialState);
    records_ = std::make_unique<CRecords>();
    glass_.Lines = 4;
    glass_.PlayTime = 75.9;
  }
  void TearDown() override { records_.reset(); }

  // Captures by value, since the step runs after this call has returned.
  static ModalScript::Step Name(const QString& typed, bool ok) {
    return [typed, ok](QWidget& modal) {
      auto* edit = modal.findChild<QLineEdit*>(QStringLiteral("1000"));
      ASSERT_NE(edit, nullptr) << "the name dialog";
      TypeText(edit, typed);
      QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
    };
  }

  // Members are destroyed in reverse order, so dir_ outlives records_, whose destructor saves the
  // table, and frame_ outlives dialogs_, which is given its address.
  TempDirectory dir_{"vordex-prompts"};
  CGlass glass_{80, 50};
  std::unique_ptr<CRecords> records_;
  QWidget frame_;
  DialogPrompts dialogs_{&frame_};
};

TEST_F(RecordPromptsTest, AScoreThatDoesNotBeatTheTenthAsksNothing) {
  for (const int score : {0, 200}) {
    glass_.Score = score;
    // The table was saved when it was built, so the file must go before its absence can show that
    // nothing was saved.
    fs::remove(kRecordsFile);
    const ModalScript script;
    OfferRecord(glass_, *records_, dialogs_);
    EXPECT_TRUE(ConfirmClose(glass_, *records_, dialogs_));
    EXPECT_FALSE(script.Unexpected()) << "score " << score;
    EXPECT_FALSE(fs::exists(kRecordsFile)) << "score " << score;
  }
}

struct OfferCase {
  const char* label;
  int score;
  QString typed;
  bool ok;
  // Index from 0: 1900 falls between 2000 and 1800 and takes index 1, while 201 beats only the 200
  // at index 9.
  int place;
  const char* name;  // Windows-1251
};

class OfferRecordTest : public RecordPromptsTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferRecordTest, RecordsTheResultUnderTheName) {
  const OfferCase& c = GetParam();
  glass_.Score = c.score;
  const ModalScript script({Name(c.typed, c.ok)});
  OfferRecord(glass_, *records_, dialogs_);
  EXPECT_EQ(script.StepsRun(), 1);
  EXPECT_FALSE(script.TimedOut());
  const RecordEntry& entry = records_->Entry(c.place);
  EXPECT_EQ(records_->NameOf(c.place), c.name);
  EXPECT_EQ(entry.Score, static_cast<uint32_t>(c.score));
  EXPECT_EQ(entry.Lines, 4);
  EXPECT_EQ(entry.Seconds, 75) << "whole seconds, the fraction cut off";
  // records_ is still alive and its destructor has not saved yet, so the name can only come from a
  // save made by OfferRecord.
  CRecords reloaded;
  EXPECT_EQ(reloaded.NameOf(c.place), c.name) << "saved at once";
}

INSTANTIATE_TEST_SUITE_P(Answers, OfferRecordTest,
                         ::testing::Values(OfferCase{"OkRecordsTheTypedName", 201, "Вася", true, 9, "\xC2\xE0\xF1\xFF"},
                                           OfferCase{"EscapeRecordsAnEmptyName", 5000, "Вася", false, 0, ""},
                                           OfferCase{"MissingCharactersBecomeQuestionMarks", 1900, "Ю日本", true, 1,
                                                     "\xDE??"}),
                         [](const auto& test) { return std::string(test.param.label); });

struct QuestionCase {
  const char* label;
  bool answerOk;   // OK, or Cancel
  bool viaEscape;  // Cancel by the Escape key
};

class ConfirmCloseTest : public RecordPromptsTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(ConfirmCloseTest, AsksBeforeClosingWithAQualifyingScore) {
  const QuestionCase& c = GetParam();
  glass_.Score = 1500;
  std::vector<ModalScript::Step> steps = {[&](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr) << "the close question first";
    EXPECT_EQ(box->text(), QStringLiteral(" Уверены, что хотите выйти "));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("В Н И М А Н И Е ! ! !"));
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->parentWidget(), &frame_);
    if (c.answerOk) {
      box->button(QMessageBox::Ok)->click();
    } else if (c.viaEscape) {
      QTest::keyClick(box, Qt::Key_Escape);
    } else {
      box->button(QMessageBox::Cancel)->click();
    }
  }};
  // After Cancel or Escape no second step is given, so a name dialog opening then would count as
  // unexpected.
  if (c.answerOk) {
    steps.push_back([this](QWidget& modal) {
      glass_.Score = 1700;  // a tick while the dialog is open: the numbers are read after it
      Name("Mira", true)(modal);
    });
  }
  const ModalScript script(steps);
  const bool closes = ConfirmClose(glass_, *records_, dialogs_);
  EXPECT_EQ(script.StepsRun(), static_cast<int>(steps.size()));
  EXPECT_FALSE(script.TimedOut());
  EXPECT_FALSE(script.Unexpected());
  EXPECT_EQ(closes, c.answerOk);
  if (c.answerOk) {
    // 1700 goes below 1800, to index 2; the 1500 held when the question came up would have gone
    // below 1600, to index 3.
    EXPECT_EQ(records_->NameOf(2), "Mira");
    EXPECT_EQ(records_->Entry(2).Score, 1700u);
  } else {
    // Had 1500 been added, the old 200 would have moved to the spare slot and the lowest score
    // would be 400.
    EXPECT_EQ(records_->LowestScore(), 200u) << "nothing recorded";
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConfirmCloseTest,
                         ::testing::Values(QuestionCase{"OkAsksTheNameAndCloses", true, false},
                                           QuestionCase{"CancelKeepsTheWindow", false, false},
                                           QuestionCase{"EscapeKeepsTheWindow", false, true}),
                         [](const auto& test) { return std::string(test.param.label); });

}  // namespace
