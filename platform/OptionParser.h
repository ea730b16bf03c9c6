#pragma once

#include <getopt.h>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A command line that cannot be run. The message (when not empty) follows the
// program's name on standard error, then "Try 'PROGRAM --help'.", and the
// program ends with status 2.
class UsageError : public std::runtime_error {
 public:
  explicit UsageError(const std::string& message = {}) : std::runtime_error(message) {}
};

inline constexpr int kUsageStatus = 2;

// The command lines of the game and its tools, the GNU way: getopt_long over a
// table of long options (--name=value or --name value, unique abbreviations,
// "--" ends the options, operands anywhere). An option whose id is a character
// also has it as its short form. The parser adds and answers -h, --help and
// --version itself. getopt's own messages (an unrecognized option, a missing
// or unwanted value) name the program, not the path it was run by.
class OptionParser {
 public:
  // options: the program's own, with ids other than 'h' and kVersion, without
  // getopt's all-zero entry.
  OptionParser(std::string_view program, std::string_view usage, std::span<const option> options);

  // Calls handle(id, value) for each option in order (value is null for an
  // option without one) and returns the operands; nullopt when --help or
  // --version was answered on standard output (the program then ends with
  // status 0). Throws UsageError, with an empty message when getopt has
  // already printed it.
  [[nodiscard]] std::optional<std::vector<std::string>> Parse(
      int argc, char** argv, const std::function<void(int id, const char* value)>& handle) const;

  // Prints the error of a bad command line as the class comment says; returns kUsageStatus.
  [[nodiscard]] int Report(const UsageError& error) const;

  static constexpr int kHelp = 'h';
  static constexpr int kVersion = 0x10000;

 private:
  std::string program_;
  std::string usage_;
  std::vector<option> options_;
  std::string shortOptions_;
};
