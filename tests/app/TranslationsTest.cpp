// The language the game chooses, and the dialogs and the toolkit's buttons in
// it, on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <string>

#include "app/Translations.h"
#include "app/VordexMFCApp.h"
#include "records/DialogPrompts.h"
#include "records/NameDlg.h"
#include "records/Records.h"
#include "records/RecordsDlg.h"
#include "settings/GameSettings.h"
#include "settings/SettingsDlg.h"
#include "testing/ModalScript.h"

namespace {

TEST(Translations, TheFirstLanguageThatIsRussianOrTranslatedWins) {
  struct Case {
    QStringList languages;
    const char* language;
    const char* toolkit;
  };
  // The two results are separate: an empty language means the texts as written, while the toolkit
  // may still have its own, as with "ru-RU". The lists are searched in order: in {"de", "en"}
  // German has no translation here and is passed over, but in {"ru", "en"} Russian ends the search
  // before English is reached.
  const Case cases[] = {
      {{}, "", ""},
      {{"C"}, "", ""},
      {{"en-US", "en-Latn-US", "en"}, "en", "en"},
      {{"en-GB", "en-Latn-GB"}, "en", "en"},  // no plain "en" in Qt's list for en_GB
      {{"en_AU"}, "en", "en"},
      {{"ru-RU", "ru-Cyrl-RU", "ru"}, "", "ru"},
      {{"de-DE", "de-Latn-DE", "de"}, "", ""},
      {{"de", "en"}, "en", "en"},  // LANGUAGE=de:en
      {{"ru", "en"}, "", "ru"},    // LANGUAGE=ru:en: Russian is the texts as written
      {{"xx-YY", "!!", ""}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languages.join(u':').toStdString());
    const Translations translations(c.languages);
    EXPECT_EQ(translations.Language(), QString::fromLatin1(c.language));
    EXPECT_EQ(translations.ToolkitLanguage(), QString::fromLatin1(c.toolkit));
  }
}

TEST(Translations, TranslatesBeforeTheyAreInstalledAndKeepsTextsWithoutATranslation) {
  const Translations english({"en"});
  // Translate works on the object alone, without Install. The next three calls are the ways to
  // find nothing: a text the context lacks, an unknown context, and a language without a
  // translation. Each gives back the text it was asked for.
  EXPECT_EQ(english.Translate("CSettingsDlg", "Настройка игры"), "Game Settings");
  EXPECT_EQ(english.Translate("CSettingsDlg", "Не переведено"), "Не переведено");
  EXPECT_EQ(english.Translate("NoSuchContext", "Настройка игры"), "Настройка игры");
  const Translations none({"de"});
  EXPECT_EQ(none.Translate("CSettingsDlg", "Настройка игры"), "Настройка игры");
}

// A language added beside ours, as a translator adds one: its .qm alone
// makes it a choice, and Qt's own German comes with it.
TEST(Translations, ANewLanguageNeedsOnlyItsTranslation) {
  // The build defines this directory; passing it as the second argument adds its translations to
  // the choice, which is why "de" wins here but not in the tests without it.
  const QString directory = QString::fromUtf8(VORDEX_TEST_TRANSLATIONS);
  for (const char* language : {"de-DE", "de_AT", "de"}) {
    SCOPED_TRACE(language);
    const Translations german({QString::fromLatin1(language)}, directory);
    EXPECT_EQ(german.Language(), "de");
    EXPECT_EQ(german.ToolkitLanguage(), "de");
    EXPECT_EQ(german.Translate("CSettingsDlg", "Настройка игры"), "Spieleinstellungen");
    EXPECT_EQ(german.Translate("CSettingsDlg", "Принимаю"), "Принимаю") << "an unfinished translation is left out";
  }
  // The objects in the loop are never installed; this one is, and it must outlive the message box.
  // The box is created after Install because the buttons take their texts when they are made.
  const Translations german({"de"}, directory);
  german.Install();
  QMessageBox box(QMessageBox::NoIcon, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), "Abbrechen");
}

// LANGUAGE counts only where the messages' locale is not C, as with gettext.
// (Qt reads the system's languages once per process, so the cases where it is
// asked are the end-to-end tests'.)
TEST(Translations, TheCLocaleKeepsTheTextsWhateverLanguageSays) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
  };
  const Case cases[] = {
      {"", "", "C.UTF-8"}, {"", "", "POSIX"}, {"C", "", "en_US.UTF-8"}, {"", "C@euro", "en_US.UTF-8"}, {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lcAll) + "/" + c.lcMessages + "/" + c.lang);
    // English is asked for in every case, so a LANGUAGE that counted would show as "en" in both
    // results.
    setenv("LANGUAGE", "en", 1);
    // The rows go by precedence: LC_ALL, then LC_MESSAGES, then LANG, where an empty value counts
    // as not set. In {"", "C@euro", "en_US.UTF-8"} the second decides, so the English LANG is not
    // reached. With all three empty the locale is C.
    setenv("LC_ALL", c.lcAll, 1);
    setenv("LC_MESSAGES", c.lcMessages, 1);
    setenv("LANG", c.lang, 1);
    const Translations translations = Translations::FromEnvironment();
    EXPECT_EQ(translations.Language(), "");
    EXPECT_EQ(translations.ToolkitLanguage(), "");
  }
}

// A language's translations, installed for the life of the object (a
// translator leaves the application with its destruction).
class InLanguage {
 public:
  explicit InLanguage(const QStringList& languages) : translations_(languages) { translations_.Install(); }

 private:
  Translations translations_;
};

// Collects the texts of labels, of buttons of any kind, check boxes included, and the titles of
// group boxes. Sorting makes the result independent of the order in which the dialog creates its
// widgets; repeated texts stay, so a text shown twice is noticed.
QStringList TextsOf(const QWidget& dialog) {
  QStringList texts;
  for (const auto* label : dialog.findChildren<QLabel*>()) texts.append(label->text());
  for (const auto* button : dialog.findChildren<QAbstractButton*>()) texts.append(button->text());
  for (const auto* group : dialog.findChildren<QGroupBox*>()) texts.append(group->title());
  texts.sort();
  return texts;
}

// One language's expectations. The settings dialog is compared whole, so settingsTexts has to be
// sorted the way TextsOf sorts. The name is used as the test's suffix and so may hold only
// letters, digits and underscores.
struct DialogTexts {
  const char* name;
  QStringList languages;
  QString settingsTitle;
  QStringList settingsTexts;
  QString nameTitle;
  QString recordsTitle;
  QString recordsHeading;
};

class TranslatedDialogs : public testing::TestWithParam<DialogTexts> {};

TEST_P(TranslatedDialogs, ShowTheirTextsInTheChosenLanguage) {
  const DialogTexts& expected = GetParam();
  // Declared before the dialogs, since they take their texts while they are constructed, and so
  // destroyed after them.
  const InLanguage language(expected.languages);

  GameSettings values;
  const CSettingsDlg settings(values);
  EXPECT_EQ(settings.windowTitle(), expected.settingsTitle);
  EXPECT_EQ(TextsOf(settings), expected.settingsTexts);

  const CNameDlg name;
  EXPECT_EQ(name.windowTitle(), expected.nameTitle);

  const CRecords records;
  const CRecordsDlg best(records, nullptr);
  EXPECT_EQ(best.windowTitle(), expected.recordsTitle);
  // Only the heading is looked for, because the dialog also shows the records themselves, which
  // are no matter of language.
  EXPECT_TRUE(TextsOf(best).contains(expected.recordsHeading)) << TextsOf(best).join(u'|').toStdString();
}

// Sorts as TextsOf does, so the lists below can be written in reading order.
QStringList Sorted(QStringList texts) {
  texts.sort();
  return texts;
}

// The German row expects the Russian texts: a language without a translation leaves the texts as
// they are written in the code. The last argument names each test after its row instead of its
// index.
INSTANTIATE_TEST_SUITE_P(
    Languages, TranslatedDialogs,
    testing::Values(
        DialogTexts{"English",
                    {"en-GB"},
                    "Game Settings",
                    Sorted({"Which level would you like to play?", "Settings", "Play at the same level all the time",
                            "The level rises step by step", "Music plays", "Sounds play", "Accept"}),
                    "Enter your name:",
                    "High Scores",
                    "Place"},
        DialogTexts{"Russian",
                    {"ru-RU"},
                    "Настройка игры",
                    Sorted({"На каком уровне вы желаете играть ?", "Настройка", "Играть все время на одном уровне",
                            "Уровень игры постепенно увеличивается", "Играет музыка", "Звучат звуки", "Принимаю"}),
                    "Введите ваше имя:",
                    "Рекорды",
                    "Место"},
        DialogTexts{"GermanWithoutATranslation",
                    {"de-DE"},
                    "Настройка игры",
                    Sorted({"На каком уровне вы желаете играть ?", "Настройка", "Играть все время на одном уровне",
                            "Уровень игры постепенно увеличивается", "Играет музыка", "Звучат звуки", "Принимаю"}),
                    "Введите ваше имя:",
                    "Рекорды",
                    "Место"}),
    [](const testing::TestParamInfo<DialogTexts>& param) { return std::string(param.param.name); });

// The close question: our texts, and the toolkit's buttons in the same language.
TEST(TranslatedCloseQuestion, AsksInTheChosenLanguageWithTheToolkitsButtons) {
  struct Case {
    QStringList languages;
    const char* title;
    const char* text;
    const char* cancel;
  };
  // Title and text come from the game's translations, the button from the toolkit's, so the two
  // can differ: "de-DE" has neither here and gives the Russian question with the toolkit's
  // untranslated "Cancel".
  const Case cases[] = {
      {{"en-US"}, "A T T E N T I O N ! ! !", " Are you sure you want to quit ", "Cancel"},
      {{"ru-RU"}, "В Н И М А Н И Е ! ! !", " Уверены, что хотите выйти ", "Отмена"},
      {{"C"}, "В Н И М А Н И Е ! ! !", " Уверены, что хотите выйти ", "Cancel"},
      {{"de-DE"}, "В Н И М А Н И Е ! ! !", " Уверены, что хотите выйти ", "Cancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.languages.join(u':').toStdString());
    const InLanguage language(c.languages);
    QString text;
    QString cancel;
    // The step runs while AskLeave waits for its answer, so both texts are filled in when it
    // returns. They are read before the click, which closes the box. The cast to a reference
    // throws if the window is not a message box, so another dialog cannot pass unnoticed.
    ModalScript script({[&](QWidget& modal) {
      auto& box = dynamic_cast<QMessageBox&>(modal);
      text = box.text();
      cancel = box.button(QMessageBox::Cancel)->text();
      box.button(QMessageBox::Cancel)->click();
    }});
    DialogPrompts prompts(nullptr);
    // Cancel means staying, hence false.
    EXPECT_FALSE(prompts.AskLeave());
    EXPECT_EQ(script.Titles(), QStringList{QString::fromUtf8(c.title)});
    EXPECT_EQ(text, QString::fromUtf8(c.text));
    EXPECT_EQ(cancel, QString::fromUtf8(c.cancel));
  }
}

// The document commands' file dialogs carry the toolkit's own titles.
struct FileDialogTitles {
  const char* name;
  QStringList languages;
  const char* open;
  const char* saveAs;
};

class TranslatedFileDialogs : public testing::TestWithParam<FileDialogTitles> {};

TEST_P(TranslatedFileDialogs, AreTitledInTheToolkitsLanguage) {
  const FileDialogTitles& expected = GetParam();
  const InLanguage language(expected.languages);
  CVordexMFCApp app;
  {
    // The block ends this closer before the next script begins, so the title of the settings
    // dialog does not get among those of the file dialogs.
    const ModalScript closer;  // the first start's settings dialog
    ASSERT_TRUE(app.InitInstance({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Titles().isEmpty(); }, 2000));
  }
  const ModalScript script;
  // Each command returns only when its dialog has been closed by the script, so the titles come in
  // the order of the calls.
  app.OnFileOpen();
  app.OnFileSaveAs();
  EXPECT_EQ(script.Titles(), QStringList({QString::fromUtf8(expected.open), QString::fromUtf8(expected.saveAs)}));
}

// The "C" row has no translation installed and shows the toolkit's own English titles, the same as
// the "en" row.
INSTANTIATE_TEST_SUITE_P(Languages, TranslatedFileDialogs,
                         testing::Values(FileDialogTitles{"C", {"C"}, "Open", "Save As"},
                                         FileDialogTitles{"English", {"en"}, "Open", "Save As"},
                                         FileDialogTitles{"Russian", {"ru"}, "Открыть", "Сохранить как"}),
                         [](const testing::TestParamInfo<FileDialogTitles>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
