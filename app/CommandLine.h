#pragma once

#include <optional>
#include <string>

class Translations;

// What the game's command line asks for. It is read before the application
// object exists, so --help, --version and a bad command line are answered on
// the terminal without a display and without a window.
struct CommandLine {
  // Set when the program ends at once with this status (help, version or an
  // error already printed).
  std::optional<int> exitStatus;
  // The file to open as the document; empty for a new document.
  std::string document;
  // --record FILE: the journal to write; empty when not asked.
  std::string journal;
};

// --help answers in the language of translations.
[[nodiscard]] CommandLine ParseCommandLine(int argc, char** argv, const Translations& translations);
