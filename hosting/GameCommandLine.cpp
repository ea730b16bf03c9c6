/*
 * Turns the game's arguments into a CommandLine through the shared option parser. Bad usage is
 * thrown as UsageError, from the option callback too, and caught in one place, where the parser's
 * report gives the exit status. The caller goes on to open a window only while exitStatus is
 * unset.
 */
#include "hosting/GameCommandLine.h"

#include <vector>

#include "platform/OptionParser.h"

namespace {

enum OptionId : int {
  // Above every single-character value, so the id cannot collide with a short option's letter.
  kRecord = 256,
};

// The game's own options, besides --help and --version.
constexpr option kOptions[] = {
    {"record", required_argument, nullptr, kRecord},
};

}  // namespace

CommandLine ParseGameCommandLine(int argc, char** argv, const std::string& usage) {
  const OptionParser parser("vordex", usage, kOptions);
  CommandLine command;
  try {
    const std::optional<std::vector<std::string>> operands =
        parser.Parse(argc, argv, [&command](int id, const char* value) {
          if (id != kRecord) return;
          // "--record=" passes an empty value, which would otherwise read as no recording asked
          // for.
          if (*value == '\0') throw UsageError{"--record needs the name of the journal to write"};
          command.journal = value;
        });
    // No operand list, as opposed to an empty one, means the run ends here with status 0.
    if (!operands) {
      command.exitStatus = 0;
      return command;
    }
    if (operands->size() > 1) throw UsageError{"one FILE at most, not also '" + (*operands)[1] + "'"};
    if (!operands->empty()) command.document = operands->front();
  } catch (const UsageError& error) {
    command.exitStatus = parser.Report(error);
  }
  return command;
}
