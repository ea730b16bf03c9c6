// vordex.exe's command line: what the parse makes of it, and that the program
// of the GUI subsystem answers --help, --version and bad arguments on the
// handles it inherited, with the statuses the help promises.
#include "app/win32/CommandLine.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"
#include "testing/RunProgram.h"

namespace {

struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  std::optional<int> exitStatus;
  std::string document;
  std::string journal;
};
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class CommandLineParse : public testing::TestWithParam<ParseCase> {};

TEST_P(CommandLineParse, GivesTheDocumentTheJournalOrTheStatus) {
  const ParseCase& c = GetParam();
  std::vector<std::string> arguments{"vordex"};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const CommandLine command = ParseCommandLine(arguments);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(command.exitStatus, c.exitStatus);
  EXPECT_EQ(command.document, c.document);
  EXPECT_EQ(command.journal, c.journal);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParse,
    testing::Values(ParseCase{"nothing", {}, std::nullopt, "", ""},
                    ParseCase{"a_document", {"C:\\games\\Мой файл.vdx"}, std::nullopt, "C:\\games\\Мой файл.vdx", ""},
                    ParseCase{"a_journal", {"--record", "run.vdj"}, std::nullopt, "", "run.vdj"},
                    ParseCase{"a_journal_joined", {"--record=run.vdj", "doc"}, std::nullopt, "doc", "run.vdj"},
                    ParseCase{"help", {"--help"}, 0, "", ""}, ParseCase{"short_help", {"-h"}, 0, "", ""},
                    ParseCase{"version", {"--version"}, 0, "", ""},
                    ParseCase{"empty_journal_name", {"--record", ""}, 2, "", ""},
                    ParseCase{"journal_without_name", {"--record"}, 2, "", ""},
                    ParseCase{"two_documents", {"one", "two"}, 2, "", ""},
                    ParseCase{"unknown_option", {"--fullscreen"}, 2, "", ""}),
    [](const testing::TestParamInfo<ParseCase>& param) { return std::string(param.param.name); });

struct ProgramCase {
  const char* name;
  std::vector<std::string> arguments;
  int status;
  const char* firstLine;  // of the output, or of the error output when there is none
};
void PrintTo(const ProgramCase& c, std::ostream* out) { *out << c.name; }

// Wine starts its desktop process for the first program of a prefix that
// touches the window system, and that process inherits the program's standard
// handles: were they the test's pipes, the run would wait for the desktop to
// end. So the desktop is started first by a run whose handles lead nowhere.
class CommandLineProgram : public testing::TestWithParam<ProgramCase> {
 protected:
  static void SetUpTestSuite() {
    SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
    const UniqueHandle nowhere(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                           &inherited, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nowhere.Get();
    std::wstring command = L"\"" + Widen(VORDEX_PATH) + L"\" --version";
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
      return;
    }
    const UniqueHandle running(process.hProcess);
    const UniqueHandle thread(process.hThread);
    WaitForSingleObject(running.Get(), 60'000);
  }
};

TEST_P(CommandLineProgram, AnswersOnItsHandlesWithoutAWindow) {
  const ProgramCase& c = GetParam();
  const ProgramRun run = RunProgram(VORDEX_PATH, c.arguments);
  EXPECT_EQ(run.status, c.status) << run.out << run.err;
  EXPECT_NE(run.FirstLineOfOutput().find(c.firstLine), std::string::npos) << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandLineProgram,
                         testing::Values(ProgramCase{"help", {"--help"}, 0, "Usage: vordex [OPTION...] [FILE]"},
                                         ProgramCase{"version", {"--version"}, 0, "vordex (Big Vordex) 1.0"},
                                         ProgramCase{"unknown_option", {"--fullscreen"}, 2, "fullscreen"},
                                         ProgramCase{"two_documents", {"one", "two"}, 2, "one FILE at most"},
                                         ProgramCase{"journal_in_no_folder",
                                                     {"--record", "Z:\\no\\such\\folder\\run.vdj"},
                                                     1,
                                                     "vordex: cannot write the journal"}),
                         [](const testing::TestParamInfo<ProgramCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
