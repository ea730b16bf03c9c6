// vordex-records on real files: the table the game makes, a table with a new
// record, and files that are short, long, garbled or not files at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/Random.h"
#include "platform/CodePage1251.h"
#include "records/Records.h"
#include "testing/RunProgram.h"
#include "testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

[[nodiscard]] std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    // Without a final newline end is npos; substr clamps the huge count, so the unfinished last
    // line is kept whole. A final newline adds no empty line after it.
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The game's data directory under a data home of this test; the game's own
// records table is made there as the game makes it.
class RecordsToolTest : public testing::Test {
 protected:
  // The directory must exist before WithGameTable can enter it, and the tests without a table need
  // it to be present but empty.
  void SetUp() override { fs::create_directories(GameDirectory()); }

  [[nodiscard]] fs::path GameDirectory() const { return dir_.Path() / "data" / "vordex"; }

  [[nodiscard]] ProgramRun Tool(const std::vector<std::string>& arguments, const std::string& input = {}) const {
    // The variable names the parent of GameDirectory(), so the program has to add "vordex" itself
    // to find the table.
    return RunProgram(VORDEX_RECORDS_PATH, arguments, input, {"XDG_DATA_HOME=" + (dir_.Path() / "data").string()});
  }

  // A CRecords built in the game's directory, as the view builds it: from the
  // random sequence's initial state.
  template <typename Change>
  void WithGameTable(Change change) {
    // The current directory belongs to the whole process, so it is remembered here and put back at
    // the end.
    const fs::path previous = fs::current_path();
    fs::current_path(GameDirectory());
    Random::Seed(Random::kInitialState);
    {
      // The inner block ends the life of records while the game's directory is still current, so a
      // relative path used even in its destructor would resolve there.
      CRecords records;
      change(records);
    }
    fs::current_path(previous);
  }

  TempDirectory dir_;
};

TEST_F(RecordsToolTest, PrintsTheDefaultTableFromTheGamesDataDirectory) {
  WithGameTable([](CRecords&) {});
  const ProgramRun run = Tool({});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::vector<std::string> lines = Lines(run.out);
  // A heading and ten places. The assertion stops the test before the indexing below could run
  // past the end.
  ASSERT_EQ(lines.size(), 11u) << run.out;
  EXPECT_EQ(lines[0], "Place  Name                 Score  Lines     Time");
  EXPECT_EQ(lines[1], "    1  ZUBAR                 2000     13    04:36");
  EXPECT_EQ(lines[10], "   10  ZUBAR                  200      1    01:09");
}

TEST_F(RecordsToolTest, ShowsANewRecordInItsPlaceWithItsNameDecoded) {
  // The name takes 16 bytes in code page 1251 and comes back as 15 characters, without its last
  // letter. The time is not carried into hours: 3725 s = 62 * 60 + 5, shown as 62:05.
  WithGameTable([](CRecords& records) { records.AddRecord(1700, 11, 3725, Utf8ToCp1251("Ёжик \"в\" туманах")); });
  const ProgramRun table = Tool({});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(Lines(table.out)[3], "    3  Ёжик \"в\" тумана       1700     11    62:05");
  const ProgramRun json = Tool({"--json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const std::vector<std::string> lines = Lines(json.out);
  // The opening line, ten records and the closing line. The last record has no comma after it,
  // unlike the third.
  ASSERT_EQ(lines.size(), 12u) << json.out;
  EXPECT_EQ(lines[0], R"({"file": ")" + (GameDirectory() / "records.dat").string() + R"(", "records": [)");
  EXPECT_EQ(lines[3], R"(  {"place": 3, "name": "Ёжик \"в\" тумана", "score": 1700, "lines": 11, "seconds": 3725},)");
  // The new third place moves the later ones down, so the ZUBAR row with 200 points, tenth in the
  // default table, is no longer shown.
  EXPECT_EQ(lines[10], R"(  {"place": 10, "name": "DOLMIK", "score": 400, "lines": 2, "seconds": 92})");
  EXPECT_EQ(lines[11], "]}");
}

// An entry of 28 bytes: a 16-byte name and three little-endian numbers.
[[nodiscard]] std::string Entry(const std::string& name, uint32_t score, int32_t lines = 0, int32_t seconds = 0) {
  std::string bytes = name.substr(0, 16);
  bytes.resize(16, '\0');
  for (const uint32_t word : {score, static_cast<uint32_t>(lines), static_cast<uint32_t>(seconds)}) {
    // Lowest byte first, whatever the host's byte order: 100 becomes 64 00 00 00 in hexadecimal.
    // The signed numbers were cast to uint32_t, so negative ones keep their two's complement bits.
    for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(word >> shift);
  }
  return bytes;
}

// Scores fall by one from 100, so P10 has 91; lines and seconds stay zero.
[[nodiscard]] std::string Table(int entries) {
  std::string bytes;
  for (int i = 0; i < entries; ++i)
    bytes += Entry(std::string("P").append(std::to_string(i + 1)), 100 - static_cast<uint32_t>(i));
  return bytes;
}

TEST_F(RecordsToolTest, AnyFilePrintsWhatItHoldsAndNeverMore) {
  struct Case {
    const char* what;
    std::string bytes;
    // Bytes divided by 28, rounded up and at most 10: a begun entry still gets its row, so 85
    // bytes = 3 * 28 + 1 give four.
    std::size_t rows;                                        // table rows printed
    std::vector<std::pair<std::size_t, std::string>> shown;  // lines of the output, the heading is line 0
    std::string warning;                                     // on standard error
  };
  const std::string sixteen(16, '\xC6');  // ЖЖЖ...: no NUL in the name
  // A full file is 11 * 28 = 308 bytes, ten places and the spare entry. Twenty bytes hold a name
  // and a score, so that row's lines and time are zero. The garbled table is full length and gives
  // no warning: control bytes and 0x98, which has no character in the code page, become U+FFFD,
  // and -61 s prints as -01:01.
  const Case cases[] = {
      {"empty", "", 0, {}, "0 bytes, not 308: places 1 to 10 are not in it; the game reads what is missing as zero"},
      {"half an entry",
       Table(1).substr(0, 20),
       1,
       {{1, "    1  P1                     100      0    00:00"}},
       "20 bytes, not 308: places 2 to 10 are not in it; the game reads what is missing as zero"},
      {"three and a bit",
       Table(3) + "Q",
       4,
       {{4, "    4  Q                        0      0    00:00"}},
       "85 bytes, not 308: places 5 to 10 are not in it; the game reads what is missing as zero"},
      {"no spare entry",
       Table(10),
       10,
       {{10, "   10  P10                     91      0    00:00"}},
       "280 bytes, not 308: the spare entry after place 10 is cut; the game reads what is missing as zero"},
      {"longer",
       Table(11) + std::string(5000, 'x'),
       10,
       {{10, "   10  P10                     91      0    00:00"}},
       "longer than 308 bytes; the game reads only the first 308"},
      {"garbled",
       Entry(sixteen, 4294967295u, -2147483647 - 1, -2147483647 - 1) + Entry("\x1b]0;owned\x07\x98", 7, -1, -61) +
           Table(9),
       10,
       {{1, "    1  ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ 4294967295 -2147483648 -35791394:08"},
        {2, "    2  \uFFFD]0;owned\uFFFD\uFFFD              7     -1   -01:01"}},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = Tool({"--file", "-"}, c.bytes);
    // A wrong length is only a warning: the status stays 0 and the rows are still printed.
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), c.rows + 1) << run.out;
    for (const auto& [line, text] : c.shown) EXPECT_EQ(lines[line], text);
    EXPECT_EQ(run.err, c.warning.empty() ? "" : "vordex-records: standard input is " + c.warning + "\n");
  }
}

// A path is bytes; JSON is UTF-8. Every byte that begins no well-formed
// sequence is U+FFFD in the output, and well-formed text stays.
TEST_F(RecordsToolTest, JsonIsValidUtf8WhateverThePathsBytes) {
  struct Case {
    const char* what;
    std::string name;
    std::string shown;
  };
  const std::string replaced = "\xEF\xBF\xBD";
  // One U+FFFD stands for each bad byte, not for each bad sequence: the three bytes of the
  // surrogate give three. The literal after \x80 is split because the b that follows would be read
  // as one more hexadecimal digit.
  const Case cases[] = {
      {"Latin-1",
       "r\xE9"
       "sultats.dat",
       "r" + replaced + "sultats.dat"},
      {"a lone continuation byte",
       "a\x80"
       "b.dat",
       "a" + replaced + "b.dat"},
      {"a sequence cut short",
       "a\xE2\x82"
       ".dat",
       "a" + replaced + replaced + ".dat"},
      {"an overlong form",
       "a\xC0\xAF"
       ".dat",
       "a" + replaced + replaced + ".dat"},
      {"a surrogate",
       "a\xED\xA0\x80"
       ".dat",
       "a" + replaced + replaced + replaced + ".dat"},
      {"UTF-8", "ёж\xF0\x9F\x8E\xB2.dat", "ёж\xF0\x9F\x8E\xB2.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = dir_.Path() / c.name;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program opens it.
    std::ofstream(file, std::ios::binary) << Table(CRecords::kEntries);
    const ProgramRun run = Tool({"--json", "--file", file.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Lines(run.out)[0], R"({"file": ")" + dir_.Path().string() + "/" + c.shown + R"(", "records": [)");
  }
}

TEST_F(RecordsToolTest, SaysSoWhenThereIsNoTableToRead) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  const std::string missing = (GameDirectory() / "records.dat").string();
  // No table is made in this test. Empty arguments try the default path, and the second case names
  // a directory that does exist.
  const Case cases[] = {
      {{}, "vordex-records: no records yet: " + missing + " does not exist (the game makes it at its first start)"},
      {{"--file", GameDirectory().string()}, "vordex-records: " + GameDirectory().string() + " is a directory"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = Tool(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.error + "\n");
  }
}

}  // namespace
