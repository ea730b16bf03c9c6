/*
 * Picks one language from an ordered list and holds up to two translators for it. The constructor
 * stops at the first entry that is Russian or has a game file, then tries the toolkit's file for
 * the same language. Without a game translator, Translate gives the source text back. Install
 * registers what was loaded but keeps ownership, so the object must live as long as the
 * translations are wanted.
 */
#include "app/Translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <array>

namespace {

// C, POSIX or nothing at all, with or without a code set or modifier ("C.UTF-8").
bool IsPlainC(const QByteArray& locale) {
  QByteArray name = locale;
  for (const char end : {'.', '@'}) {
    if (const qsizetype at = name.indexOf(end); at >= 0) name.truncate(at);
  }
  return name.isEmpty() || name == "C" || name == "POSIX";
}

// The locale that decides the language of messages.
QByteArray MessagesLocale() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    QByteArray value = qgetenv(variable);
    // A variable set to nothing counts as unset, and the next one is asked.
    if (!value.isEmpty()) return value;
  }
  return {};
}

// Only the exact file: QTranslator::load would also try shorter names of its own.
std::unique_ptr<QTranslator> LoadGame(const QString& directory, const QString& language) {
  const QString file = directory + QStringLiteral("/vordex_") + language + QStringLiteral(".qm");
  auto translator = std::make_unique<QTranslator>();
  if (!QFile::exists(file) || !translator->load(file)) return nullptr;
  return translator;
}

std::unique_ptr<QTranslator> LoadToolkit(const QString& language) {
  auto translator = std::make_unique<QTranslator>();
  // Shorter names are welcome here: without qtbase_en_GB, load goes on to qtbase_en.
  if (!translator->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  return translator;
}

}  // namespace

Translations Translations::FromEnvironment() {
  // With an empty list the search finds nothing and both translators stay null.
  if (IsPlainC(MessagesLocale())) return Translations(QStringList());
  return Translations(QLocale::system().uiLanguages());
}

Translations::Translations(const QStringList& languages, const QString& translationsDir) {
  for (const QString& entry : languages) {
    const QLocale locale(entry);
    if (locale.language() == QLocale::C) continue;  // also what QLocale makes of a name it does not know
    if (locale.language() == QLocale::Russian) {
      toolkitLanguage_ = QStringLiteral("ru");
      // game_ stays null, since the texts in the code are already Russian.
      break;
    }
    // "en-GB" gives en_GB, then en, so a regional file wins over the general one.
    const std::array<QString, 2> names{locale.name(), QLocale::languageToCode(locale.language())};
    for (const QString& name : names) {
      game_ = LoadGame(translationsDir, name);
      if (game_) {
        language_ = name;
        break;
      }
    }
    if (game_) {
      toolkitLanguage_ = language_;
      break;
    }
  }
  if (!toolkitLanguage_.isEmpty()) toolkit_ = LoadToolkit(toolkitLanguage_);
}

// Defined here, where QTranslator is a complete type, as unique_ptr needs in order to delete it.
Translations::~Translations() = default;
Translations::Translations(Translations&&) noexcept = default;
Translations& Translations::operator=(Translations&&) noexcept = default;

QString Translations::Translate(const char* context, const char* text) const {
  if (game_) {
    QString translated = game_->translate(context, text);
    if (!translated.isEmpty()) return translated;
  }
  return QString::fromUtf8(text);
}

void Translations::Install() const {
  if (game_) QCoreApplication::installTranslator(game_.get());
  if (toolkit_) QCoreApplication::installTranslator(toolkit_.get());
}
