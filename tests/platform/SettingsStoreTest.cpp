// The settings store over real files: what a save leaves of the player's own
// lines, and files too large to hold.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include <QString>

#include "platform/SettingsStore.h"
#include "testing/Files.h"
#include "testing/TempDirTest.h"

namespace {

struct Setting {
  const char* name;
  int32_t value;
};

// What the dialog stores, all five at once.
constexpr std::array<Setting, 5> kStored = {
    {{"OneLevel", 1}, {"AllLevel", 0}, {"LevelNumber", 7}, {"Music", 1}, {"Sounds", 0}}};

// The length is passed along, so a zero byte does not end the text early.
std::string Text(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }
Bytes BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::byte*>(text.data()),
          reinterpret_cast<const std::byte*>(text.data() + text.size())};
}

// Gives a test one settings file in its temporary directory, written and read back as plain bytes,
// so line ends and spacing count in the comparisons.
class SettingsStoreTest : public TempDirTest {
 protected:
  [[nodiscard]] std::string Path() const { return (Dir() / "VordexMFC.ini").string(); }
  void Write(const std::string& text) const { WriteBytes(Path(), BytesOf(text)); }
  [[nodiscard]] std::string Read() const { return Text(FileBytes(Path())); }
  // The values are set in the order of kStored, which is not alphabetical, while the expected
  // files list newly added keys by name. The order of the calls must not show in the file.
  static void StoreAll(SettingsStore& store) {
    for (const Setting& setting : kStored) store.SetValue(QString::fromLatin1(setting.name), setting.value);
  }
};

struct SavedFile {
  const char* label;
  std::string before;
  std::string after;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of SavedFile.
// Failures then show the label instead of the raw struct.
void PrintTo(const SavedFile& c, std::ostream* out) { *out << c.label; }

// The fixture already is a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SettingsStoreSaveTest : public SettingsStoreTest, public testing::WithParamInterface<SavedFile> {};

TEST_P(SettingsStoreSaveTest, ChangesOnlyTheLinesOfTheValues) {
  Write(GetParam().before);
  {
    // The inner scope ends the store before the file is read, so nothing it might still write can
    // come after the comparison.
    SettingsStore store(Path());
    StoreAll(store);
    ASSERT_TRUE(store.Sync());
  }
  EXPECT_EQ(Read(), GetParam().after);
  // A second store has none of the first one's memory, so these values can only come from the
  // file.
  const SettingsStore again(Path());
  for (const Setting& setting : kStored) {
    EXPECT_EQ(again.Value(QString::fromLatin1(setting.name)), setting.value) << setting.name;
  }
}

// Keys already in the section change in place, even spread over two sections of that name, and "
// LevelNumber = 2" comes back without its spaces. The LevelNumber of [Other] stays 3. Missing keys
// go right after the section's last key line, ahead of a trailing comment such as "; end", and a
// last line without a line end gets one first. Labels become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsStoreSaveTest,
    testing::Values(
        SavedFile{"CommentsOtherSectionsAndKeysStay",
                  "; my notes\n\n[Other]\nLevelNumber=3\n[Software.VordexMFC]\n# mine\nAllLevel=1\nExtra=x\n"
                  "  LevelNumber = 2\nMusic=0\nOneLevel=0\nSounds=0\n\n[After]\nk=v\n",
                  "; my notes\n\n[Other]\nLevelNumber=3\n[Software.VordexMFC]\n# mine\nAllLevel=0\nExtra=x\n"
                  "LevelNumber=7\nMusic=1\nOneLevel=1\nSounds=0\n\n[After]\nk=v\n"},
        SavedFile{"AKeyTwiceTakesTheValueTwiceAndMissingOnesJoinTheSectionWithItsLineEnds",
                  "[Software.VordexMFC]\r\nMusic=5\r\nMusic=6\r\n; end\r\n[x]\r\n",
                  "[Software.VordexMFC]\r\nMusic=1\r\nMusic=1\r\nAllLevel=0\r\nLevelNumber=7\r\nOneLevel=1\r\n"
                  "Sounds=0\r\n; end\r\n[x]\r\n"},
        SavedFile{"MissingOnesGoToTheLastOfTwoSections",
                  "[Software.VordexMFC]\nMusic=0\n[a]\nb=c\n[Software.VordexMFC]\nSounds=1",
                  "[Software.VordexMFC]\nMusic=1\n[a]\nb=c\n[Software.VordexMFC]\nSounds=0\nAllLevel=0\n"
                  "LevelNumber=7\nOneLevel=1\n"},
        SavedFile{"WithoutTheSectionItIsAddedAtTheEnd", "; only a comment\n[Other]\na=1",
                  "; only a comment\n[Other]\na=1\n\n[Software.VordexMFC]\nAllLevel=0\nLevelNumber=7\nMusic=1\n"
                  "OneLevel=1\nSounds=0\n"},
        SavedFile{"AnEmptyFileGetsTheSectionAlone", "",
                  "[Software.VordexMFC]\nAllLevel=0\nLevelNumber=7\nMusic=1\nOneLevel=1\nSounds=0\n"}),
    [](const testing::TestParamInfo<SavedFile>& param) { return std::string(param.param.label); });

// 700 lines of the player's own before the section, as a long-kept file has.
TEST_F(SettingsStoreTest, ASectionFarIntoTheFileIsRead) {
  std::string text;
  // Each line is 2 + 98 + 1 = 101 bytes, so the section starts 70,700 bytes in, past a 64 KiB
  // first block.
  for (int i = 0; i < 700; ++i) text += "; " + std::string(98, 'n') + "\n";
  Write(text + "[Software.VordexMFC]\nLevelNumber=9\n");
  const SettingsStore store(Path());
  EXPECT_TRUE(store.KeyExists());
  EXPECT_EQ(store.Value(QStringLiteral("LevelNumber")), 9);
}

struct Size {
  const char* label;
  std::size_t bytes;
  // Whether the file is taken at all; the test expects the same answer from KeyExists and from
  // Sync.
  bool read;
};

void PrintTo(const Size& c, std::ostream* out) { *out << c.label; }

class SettingsStoreSizeTest : public SettingsStoreTest, public testing::WithParamInterface<Size> {};

// A file too large is never taken from a prefix nor replaced: the store is
// empty, as for a first start, the file stays and standard error says so once.
TEST_P(SettingsStoreSizeTest, AFileTooLargeIsNeitherReadNorReplaced) {
  const std::string section = "[Software.VordexMFC]\nLevelNumber=9\n";
  // One long comment line pads the text to exactly the wanted size: the section, then semicolons,
  // then one byte for the line end. The section stands at the very front, so a store that read
  // just a prefix would find LevelNumber and be caught.
  const std::string text = section + std::string(GetParam().bytes - section.size() - 1, ';') + "\n";
  Write(text);
  // Capturing begins before the store is built and ends after it is gone, so a message from its
  // constructor, Sync or destructor is counted.
  testing::internal::CaptureStderr();
  bool synced = false;
  bool existed = false;
  {
    SettingsStore store(Path());
    existed = store.KeyExists();
    StoreAll(store);
    synced = store.Sync();
  }
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(existed, GetParam().read);
  EXPECT_EQ(synced, GetParam().read);
  if (GetParam().read) {
    // Only the start is compared: LevelNumber is replaced in place, and the missing keys follow
    // it.
    EXPECT_TRUE(Read().starts_with("[Software.VordexMFC]\nLevelNumber=7\n"));
    EXPECT_EQ(said, "");
  } else {
    // A plain comparison inside EXPECT_TRUE keeps a failure from printing the whole oversized
    // file.
    EXPECT_TRUE(Read() == text) << "the file is left as it is";
    // Equality with the full text also proves the message comes once, although the store is
    // opened, changed and synced.
    EXPECT_EQ(said, "vordex: cannot read " + Path() + " (File too large); it is left as it is\n");
  }
}

// The cap is inclusive: a file of exactly kMaxFileBytes is read and saved, and one more byte
// refuses it.
INSTANTIATE_TEST_SUITE_P(Sizes, SettingsStoreSizeTest,
                         testing::Values(Size{"AtTheCap", SettingsStore::kMaxFileBytes, true},
                                         Size{"OneByteOver", SettingsStore::kMaxFileBytes + 1, false}),
                         [](const testing::TestParamInfo<Size>& param) { return std::string(param.param.label); });

}  // namespace
