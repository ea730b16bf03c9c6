#pragma once

#include <optional>
#include <string>
#include <vector>

// What vordex.exe's command line asks for, read before any window exists:
// --help and --version are answered on the standard output, a bad command
// line on the standard error.
struct CommandLine {
  // Set when the program ends at once with this status (help, version or an
  // error already printed).
  std::optional<int> exitStatus;
  // The file to open as the document (UTF-8); empty for a new document.
  std::string document;
  // --record FILE: the journal to write (UTF-8); empty when not asked.
  std::string journal;
};

// arguments: the program's name first, then its arguments, in UTF-8.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);
