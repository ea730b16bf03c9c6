// vordex-records.exe reads records.dat of the current directory by default, as
// the game on Windows keeps it, with names and errors as on Linux.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Random.h"
#include "platform/CodePage1251.h"
#include "platform/Utf8Path.h"
#include "records/Records.h"
#include "testing/RunProgram.h"
#include "testing/TempDirectory.h"

namespace {

// A path as a JSON string holds it: a backslash doubled.
[[nodiscard]] std::string JsonPath(const std::string& path) {
  std::string json;
  for (const char c : path) json += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return json;
}

TEST(RecordsToolWin32, ReadsTheTableOfTheCurrentDirectory) {
  TempDirectory dir;
  const ProgramRun none = RunProgram(VORDEX_RECORDS_PATH, {});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("no records yet: records.dat does not exist"), std::string::npos) << none.err;

  Random::Seed(Random::kInitialState);
  {
    CRecords records;
    records.AddRecord(1700, 11, 3725, Utf8ToCp1251("Ёжик"));
  }
  const ProgramRun table = RunProgram(VORDEX_RECORDS_PATH, {});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("    3  Ёжик                  1700     11    62:05"), std::string::npos) << table.out;
  const ProgramRun json = RunProgram(VORDEX_RECORDS_PATH, {"--json"});
  EXPECT_EQ(json.out.rfind(R"({"file": "records.dat", "records": [)", 0), 0u) << json.out;

  std::filesystem::create_directory("folder");
  const ProgramRun folder = RunProgram(VORDEX_RECORDS_PATH, {"--file", "folder"});
  EXPECT_EQ(folder.status, 1);
  EXPECT_NE(folder.err.find("folder is a directory"), std::string::npos) << folder.err;
}

// A table in a folder or under a name of Cyrillic letters: the path reaches
// the file as typed, since the arguments come from the UTF-16 command line and
// not in the ANSI code page, which has no Cyrillic letters.
TEST(RecordsToolWin32, ReadsATableWhosePathHasCyrillicLetters) {
  const std::string folder = "\xD0\xB8\xD0\xB3\xD1\x80\xD0\xB0";                            // "игра"
  const std::string name = "\xD1\x80\xD0\xB5\xD0\xBA\xD0\xBE\xD1\x80\xD0\xB4\xD1\x8B.dat";  // "рекорды.dat"
  for (const std::string& path : {folder + "/records.dat", name, folder + "\\" + name}) {
    SCOPED_TRACE(path);
    TempDirectory dir;
    std::filesystem::create_directory(PathFromUtf8(folder));
    Random::Seed(Random::kInitialState);
    {
      CRecords records;
      records.AddRecord(1700, 11, 3725, Utf8ToCp1251("Ёжик"));
    }
    std::filesystem::rename("records.dat", PathFromUtf8(path));

    const ProgramRun table = RunProgram(VORDEX_RECORDS_PATH, {"--file", path});
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("    3  Ёжик                  1700     11    62:05"), std::string::npos) << table.out;
    const ProgramRun json = RunProgram(VORDEX_RECORDS_PATH, {"--json", "--file=" + path});
    EXPECT_EQ(json.out.rfind(R"({"file": ")" + JsonPath(path) + R"(", "records": [)", 0), 0u) << json.out;
    const ProgramRun missing = RunProgram(VORDEX_RECORDS_PATH, {"--file", path + ".old"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(path + ".old does not exist"), std::string::npos) << missing.err;
  }
}

}  // namespace
