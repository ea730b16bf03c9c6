#pragma once

#include <optional>
#include <string>

// What the game's command line asks for. It is read before any window
// exists, so --help, --version and a bad command line are answered on the
// standard output or error without a display.
struct CommandLine {
  // Set when the program ends at once with this status (help, version or an
  // error already printed).
  std::optional<int> exitStatus;
  // The file to open as the document (UTF-8); empty for a new document.
  std::string document;
  // --record FILE: the journal to write (UTF-8); empty when not asked.
  std::string journal;
};

// The game's options, the same on every system: --record FILE, --help
// (answered with usage), --version and one FILE at most. argv as main gets it.
[[nodiscard]] CommandLine ParseGameCommandLine(int argc, char** argv, const std::string& usage);
