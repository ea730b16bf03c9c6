/*
 * Builds getopt_long's two option lists once from one table, then runs them over a command line.
 * Parse passes options to the caller's handler and throws UsageError on a bad one, which Report
 * turns into messages and an exit status. getopt keeps its state in globals, so parses must not
 * overlap, not even from inside a handler.
 */
#include "platform/OptionParser.h"

#include <iostream>

#include "platform/GetoptProgramName.h"

namespace {

// getopt's own messages name the program by its name while a parse lasts.
class GetoptNamed {
 public:
  explicit GetoptNamed(char* name) : previous_(SetGetoptProgramName(name)) {}
  ~GetoptNamed() { SetGetoptProgramName(previous_); }
  GetoptNamed(const GetoptNamed&) = delete;
  GetoptNamed& operator=(const GetoptNamed&) = delete;

 private:
  char* previous_;
};

}  // namespace

OptionParser::OptionParser(std::string_view program, std::string_view usage, std::span<const option> options)
    : program_(program), usage_(usage), options_(options.begin(), options.end()) {
  options_.push_back({"help", no_argument, nullptr, kHelp});
  options_.push_back({"version", no_argument, nullptr, kVersion});
  for (const option& entry : options_) {
    // Ids outside 1 to 0x7F stay long only, as kVersion does; 'n' with a required argument adds
    // "n:".
    if (entry.val <= 0 || entry.val > 0x7F) continue;
    shortOptions_ += static_cast<char>(entry.val);
    if (entry.has_arg == required_argument) shortOptions_ += ':';
    if (entry.has_arg == optional_argument) shortOptions_ += "::";
  }
  // getopt_long finds the table's end by this zero entry, so it must stay last.
  options_.push_back({nullptr, 0, nullptr, 0});
}

std::optional<std::vector<std::string>> OptionParser::Parse(int argc, char** argv,
                                                            const std::function<void(int, const char*)>& handle) const {
  // getopt permutes its vector and names argv[0] in its messages: hand it a
  // copy that starts with the program's name.
  std::vector<char*> arguments(argv, argv + argc);
  arguments.push_back(nullptr);
  // Declared before the guard, so it outlives getopt's use of it.
  std::string name = program_;
  arguments[0] = name.data();
  const GetoptNamed named(name.data());
  opterr = 1;
  optind = 0;  // glibc: start afresh, also after an earlier parse
  for (;;) {
    const int id = getopt_long(argc, arguments.data(), shortOptions_.c_str(), options_.data(), nullptr);
    if (id == -1) break;
    if (id == '?' || id == ':') throw UsageError{};
    if (id == kHelp || id == kVersion) {
      std::cout << (id == kHelp ? usage_ : program_ + " (Big Vordex) " VORDEX_VERSION "\n");
      return std::nullopt;
    }
    handle(id, optarg);
  }
  // By now getopt has moved the operands behind the options, so they run from optind to argc.
  return std::vector<std::string>(arguments.begin() + optind, arguments.begin() + argc);
}

int OptionParser::Report(const UsageError& error) const {
  if (*error.what() != '\0') std::cerr << program_ << ": " << error.what() << "\n";
  std::cerr << "Try '" << program_ << " --help'.\n";
  return kUsageStatus;
}
