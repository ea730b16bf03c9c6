/*
 * Checks the records table against its file: building the default table, loading, sorting a result
 * in, cutting names and saving. A CRecords loads or builds its table when constructed and saves it
 * when an accepted result is added, on SaveRecords and on destruction, so tests delete or replace
 * the file between those moments to see which one wrote it. The helpers decode the file without
 * CRecords, so a wrong layout cannot cancel out between writing and reading. The default names
 * come from the generator, which the fixture reseeds before each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "game/Random.h"
#include "records/Records.h"
#include "testing/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

// Eleven entries of 28 bytes, the ten places and the spare slot: 16 name bytes, then score, lines
// and seconds at 4 bytes each.
constexpr std::size_t kFileSize = 308;

struct Row {
  const char* name;
  uint32_t score;
  int32_t lines;
  int32_t seconds;
};

// The default table from the generator's initial state: the names are the
// first ten draws of the sequence modulo 7.
constexpr std::array<Row, 10> kDefaultTable = {{
    {"ZUBAR", 2000, 13, 276},
    {"TAPLIS", 1800, 12, 253},
    {"ZUBAR", 1600, 10, 230},
    {"DOLMIK", 1400, 9, 207},
    {"VESA", 1200, 8, 184},
    {"RUNO", 1000, 6, 161},
    {"DOLMIK", 800, 5, 138},
    {"MIRK", 600, 4, 115},
    {"DOLMIK", 400, 2, 92},
    {"ZUBAR", 200, 1, 69},
}};

// A file that cannot be opened gives an empty vector, so the size is checked before anything
// indexes into the result.
std::vector<unsigned char> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::vector<unsigned char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds the value from the lowest byte up, whatever the machine's byte order: D0 07 00 00 gives
// 0x7D0, which is 2000. The caller makes sure that offset + 3 is still inside the bytes.
uint32_t WordAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// Each test runs in its own empty directory with the generator at its initial state.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::Seed(Random::kInitialState); }

  static void ExpectEntry(const CRecords& records, int i, const Row& row) {
    SCOPED_TRACE("entry " + std::to_string(i + 1));
    EXPECT_EQ(records.NameOf(i), row.name);
    EXPECT_EQ(records.Entry(i).Score, row.score);
    EXPECT_EQ(records.Entry(i).Lines, row.lines);
    EXPECT_EQ(records.Entry(i).Seconds, row.seconds);
  }

  // The file's entry i, decoded from its little-endian bytes.
  static Row FileEntry(const std::vector<unsigned char>& bytes, int i, std::string& name) {
    const std::size_t at = static_cast<std::size_t>(i) * 28;
    name.assign(reinterpret_cast<const char*>(&bytes[at]), strnlen(reinterpret_cast<const char*>(&bytes[at]), 16));
    // The row's name points into the caller's string, so it is good only while that string lives
    // unchanged.
    return {name.c_str(), WordAt(bytes, at + 16), static_cast<int32_t>(WordAt(bytes, at + 20)),
            static_cast<int32_t>(WordAt(bytes, at + 24))};
  }

  TempDirectory dir_{"vordex-records"};
};

TEST_F(RecordsTest, WithoutAFileBuildsAndSavesTheDefaultTable) {
  CRecords records;
  for (int i = 0; i < 10; ++i) ExpectEntry(records, i, kDefaultTable[i]);
  EXPECT_EQ(records.Entry(10).Score, 0u) << "the spare slot starts cleared";
  EXPECT_EQ(records.LowestScore(), 200u);
  EXPECT_EQ(Random::Next(), 5705) << "exactly ten draws, the eleventh of the sequence comes next";

  const auto bytes = ReadFile(kRecordsFile);
  ASSERT_EQ(bytes.size(), kFileSize);
  for (int i = 0; i < 10; ++i) {
    std::string name;
    const Row row = FileEntry(bytes, i, name);
    EXPECT_STREQ(row.name, kDefaultTable[i].name);
    EXPECT_EQ(row.score, kDefaultTable[i].score);
    EXPECT_EQ(row.lines, kDefaultTable[i].lines);
    EXPECT_EQ(row.seconds, kDefaultTable[i].seconds);
  }
}

TEST_F(RecordsTest, AnExistingFileIsLoadedWithoutDrawing) {
  { CRecords first; }
  // Building the first table took ten draws; without reseeding, the next one would be 5705 and not
  // 41.
  Random::Seed(Random::kInitialState);
  CRecords again;
  for (int i = 0; i < 10; ++i) ExpectEntry(again, i, kDefaultTable[i]);
  EXPECT_EQ(Random::Next(), 41) << "loading a file takes no draw";
}

struct AddCase {
  const char* label;
  uint32_t score;
  int place;            // index the result lands at; -1 when refused
  uint32_t spareScore;  // the spare slot's score afterwards
};

class RecordsAddTest : public RecordsTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(RecordsAddTest, SortsTheResultInAndRewritesTheFile) {
  const AddCase& c = GetParam();
  CRecords records;
  // The constructor has just saved the default table; with that file gone, a file found later was
  // written by AddRecord.
  fs::remove(kRecordsFile);
  records.AddRecord(c.score, 7, 99, "NEW");

  if (c.place < 0) {
    EXPECT_FALSE(fs::exists(kRecordsFile)) << "a refused result saves nothing";
    for (int i = 0; i < 10; ++i) ExpectEntry(records, i, kDefaultTable[i]);
    return;
  }
  ExpectEntry(records, c.place, {"NEW", c.score, 7, 99});
  EXPECT_EQ(records.Entry(10).Score, c.spareScore);
  // The others keep their order around the new result.
  int old = 0;
  // old moves on only at places the new result does not hold: with place 2, indices 0 and 1 match
  // default rows 0 and 1, and indices 3 to 9 match rows 2 to 8. Row 9 is now in the spare slot.
  for (int i = 0; i < 10; ++i) {
    if (i != c.place) ExpectEntry(records, i, kDefaultTable[old++]);
  }

  const auto bytes = ReadFile(kRecordsFile);
  ASSERT_EQ(bytes.size(), kFileSize) << "every accepted result rewrites the file";
  for (int i = 0; i < CRecords::kEntries; ++i) {
    std::string name;
    const Row row = FileEntry(bytes, i, name);
    EXPECT_EQ(name, records.NameOf(i));
    EXPECT_EQ(row.score, records.Entry(i).Score);
  }
}

INSTANTIATE_TEST_SUITE_P(AgainstTheDefaultTable, RecordsAddTest,
                         ::testing::Values(AddCase{"EqualToTheTenthIsRefused", 200, -1, 0},
                                           AddCase{"JustAboveTheTenthBecomesTenth", 201, 9, 200},
                                           AddCase{"EqualScoreGoesBelowTheOlderEntry", 1800, 2, 200},
                                           AddCase{"BestBecomesFirst", 5000, 0, 200}),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(RecordsTest, NamesAreCutToFifteenBytes) {
  CRecords records;
  records.AddRecord(5000, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(records.NameOf(0), "ABCDEFGHIJKLMNO");
  // The length 5 is given because a view made from the literal alone would end at the NUL; the
  // stored name still ends there.
  records.AddRecord(6000, 0, 0, std::string_view("AB\0CD", 5));
  EXPECT_EQ(records.NameOf(0), "AB");
}

TEST_F(RecordsTest, DestructionSavesTheTable) {
  {
    CRecords records;
    fs::remove(kRecordsFile);
  }
  EXPECT_EQ(ReadFile(kRecordsFile).size(), kFileSize);
}

TEST_F(RecordsTest, AFileWithoutNulsEndsEveryNameAtTheSixteenthByte) {
  // With no NUL in the file, byte 15 of each name field has to give way to the terminator, which
  // leaves 15 characters.
  WriteFile(kRecordsFile, std::vector<unsigned char>(kFileSize, 'X'));
  CRecords records;
  for (int i = 0; i < CRecords::kEntries; ++i) EXPECT_EQ(records.NameOf(i), std::string(15, 'X'));
}

// Names that end with their NUL and go on with other bytes, as another
// program may leave them: saved back, the file is the file that was read.
TEST_F(RecordsTest, ATableSavedBackIsTheTableThatWasRead) {
  std::vector<unsigned char> file(kFileSize);
  for (std::size_t at = 0; at < kFileSize; ++at) file[at] = static_cast<unsigned char>('a' + at % 26);
  // Entry n gets its NUL at byte n of its name, so each name ends before byte 15 and nothing is
  // cut on loading. Entry 2 starts at 56, and 56 % 26 is 4: it reads e, f, then the NUL at 58.
  for (std::size_t entry = 0; entry < CRecords::kEntries; ++entry) file[entry * 28 + entry % 15] = 0;
  WriteFile(kRecordsFile, file);
  {
    CRecords records;
    EXPECT_EQ(records.NameOf(2), "ef");
    records.SaveRecords();
    EXPECT_EQ(ReadFile(kRecordsFile), file);
  }
  EXPECT_EQ(ReadFile(kRecordsFile), file) << "and so is the one saved at the end";
}

// Every length from empty to longer than the table, with random bytes: the
// bytes present are taken as they stand, the rest of the table is zero.
TEST_F(RecordsTest, FilesOfAnyLengthLoadWhatTheyHold) {
  // A fixed seed gives the same bytes on every run, so a failing length can be repeated.
  std::mt19937 random(1251);
  for (std::size_t length = 0; length <= 400; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    std::vector<unsigned char> content(length);
    for (auto& b : content) b = static_cast<unsigned char>(random());
    // A full table of junk first, so a short file cannot borrow its bytes.
    WriteFile(kRecordsFile, std::vector<unsigned char>(kFileSize, 0xEE));
    CRecords records;
    WriteFile(kRecordsFile, content);
    records.LoadRecords();

    std::array<unsigned char, kFileSize> image{};
    for (int i = 0; i < CRecords::kEntries; ++i) {
      std::memcpy(&image[static_cast<std::size_t>(i) * 28], &records.Entry(i), 28);
      ASSERT_LE(records.NameOf(i).size(), 15u);
    }
    for (std::size_t at = 0; at < kFileSize; ++at) {
      const unsigned char loaded = at < length ? content[at] : 0;
      // Byte 15 of a name is cut only where the name's 16 bytes hold no NUL.
      const std::size_t name = at - at % 28;
      // Looks at bytes 0 to 14 of the name in image, which this ascending loop has already
      // compared. If byte 15 is itself the first NUL, cut is true and the expected value is 0
      // either way.
      const bool cut =
          at % 28 == 15 && std::none_of(&image[name], &image[name + 15], [](unsigned char b) { return b == 0; });
      ASSERT_EQ(image[at], cut ? 0 : loaded) << "byte " << at;
    }
  }
}

TEST_F(RecordsTest, AnUnreadableFileGivesTheDefaultTableAndNoFault) {
  // A directory at the file's path can be neither read nor written as a file.
  fs::create_directory(kRecordsFile);
  CRecords records;
  for (int i = 0; i < 10; ++i) ExpectEntry(records, i, kDefaultTable[i]);
  records.AddRecord(5000, 1, 1, "X");  // the save fails silently
  EXPECT_EQ(records.NameOf(0), "X");
  EXPECT_TRUE(fs::is_directory(kRecordsFile));
}

}  // namespace
