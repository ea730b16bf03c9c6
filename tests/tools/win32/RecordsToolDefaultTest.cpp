// vordex-records.exe reads records.dat of the current directory by default, as
// the game on Windows keeps it, with names and errors as on Linux.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/Random.h"
#include "platform/CodePage1251.h"
#include "records/Records.h"
#include "testing/RunProgram.h"
#include "testing/TempDirectory.h"

namespace {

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

}  // namespace
