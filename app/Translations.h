#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QTranslator;

// The language the game speaks, chosen once at start from the player's
// languages, and the translations behind it: the game's own (built from
// res/translations/vordex_LANG.ts into the program) and the toolkit's
// (qtbase_LANG.qm from Qt's translations directory).
//
// The texts in the code are the rules' Russian ones and stay what the player
// sees under Russian, under C or POSIX and under every language without a
// translation of ours. The first of the player's languages that is Russian or
// has a translation wins. The toolkit's texts follow: Russian for Russian, the
// translation's language for a translation, and Qt's own English otherwise,
// as they always were.
class Translations {
 public:
  // The player's languages as gettext orders them: LANGUAGE (unless the
  // messages' locale, from LC_ALL, LC_MESSAGES or LANG, is C or POSIX), then
  // that locale.
  [[nodiscard]] static Translations FromEnvironment();

  // languages: BCP 47 or POSIX names, most wanted first ("en-GB", "ru_RU").
  // translationsDir holds vordex_LANG.qm; the default is the program's own.
  explicit Translations(const QStringList& languages, const QString& translationsDir = QStringLiteral(":/i18n"));
  ~Translations();
  Translations(Translations&&) noexcept;
  Translations& operator=(Translations&&) noexcept;
  Translations(const Translations&) = delete;
  Translations& operator=(const Translations&) = delete;

  // The language of a translation of ours ("en", "en_GB"); empty for the texts
  // as written.
  [[nodiscard]] const QString& Language() const { return language_; }
  // "ru", the translation's language, or empty when the toolkit keeps its own.
  [[nodiscard]] const QString& ToolkitLanguage() const { return toolkitLanguage_; }

  // A text of context in the chosen language; usable before the application
  // exists (for --help). The text itself when it has no translation.
  [[nodiscard]] QString Translate(const char* context, const char* text) const;

  // Hands both translations to the application, which must exist by now;
  // every translate call from then on uses them.
  void Install() const;

 private:
  QString language_;
  QString toolkitLanguage_;
  std::unique_ptr<QTranslator> game_;
  std::unique_ptr<QTranslator> toolkit_;
};
