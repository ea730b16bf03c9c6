#pragma once

#include <getopt.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A command line that cannot be run. The message (when not empty) follows the
// program's name on standard error, then "Try 'PROGRAM --help'.", and the
// program ends with status 2.
struct UsageError {
  std::string message;
};

inline constexpr int kUsageStatus = 2;

// The command lines of the game and its tools, the GNU way: getopt_long over a
// table of long options (--name=value or --name value, unique abbreviations,
// "--" ends the options, operands anywhere). Options whose id is a character
// are also its short form (-h). getopt's own messages (an unrecognized option,
// a missing or unwanted value) name the program, not the path it was run by.
class OptionParser {
 public:
  // options ends with getopt's all-zero entry.
  OptionParser(std::string_view program, std::span<const option> options);

  // Calls handle(id, value) for each option in order (value is null for an
  // option without one) until it returns false (--help and --version end the
  // reading there), and returns the operands. Throws UsageError, with an
  // empty message when getopt has already printed it.
  [[nodiscard]] std::vector<std::string> Parse(int argc, char** argv,
                                               const std::function<bool(int id, const char* value)>& handle) const;

  // "PROGRAM (Big Vordex) VERSION", the first line of --version.
  [[nodiscard]] std::string VersionLine() const;
  // Prints the error of a bad command line as the class comment says; returns kUsageStatus.
  [[nodiscard]] int Report(const UsageError& error) const;

 private:
  std::string program_;
  std::span<const option> options_;
  std::string shortOptions_;
};
