#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/Files.h"
#include "testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFiles) {
  TempDirectory dir;
  const Bytes first(100, std::byte{1});
  const Bytes second(48'000, std::byte{2});
  ASSERT_TRUE(WriteFileAtomically("data.bin", first, false).Done());
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(WriteFileAtomically("data.bin", second, i % 2 == 0).Done());
  EXPECT_EQ(FileBytes("data.bin"), second);
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"data.bin"});
}

TEST(AtomicFile, AFailedReplaceKeepsTheOldAndCleansUp) {
  TempDirectory dir;
  fs::create_directory("taken");
  fs::create_directory("taken/inside");  // a non-empty directory cannot be renamed over
  EXPECT_EQ(WriteFileAtomically("taken", Bytes(10), false).kind, FileOutcome::Kind::CannotWrite);
  EXPECT_EQ(WriteFileAtomically("no-such-dir/data.bin", Bytes(10), true).kind, FileOutcome::Kind::CannotWrite);
  EXPECT_TRUE(fs::is_directory("taken/inside"));
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"taken"});
}

TEST(AtomicFile, ReadFileIntoStopsAtTheBuffer) {
  TempDirectory dir;
  WriteBytes("long.bin", Bytes(100, std::byte{9}));
  Bytes buffer(30);
  const FileOutcome read = ReadFileInto("long.bin", buffer);
  EXPECT_TRUE(read.Done());
  EXPECT_EQ(read.bytes, 30u);
  EXPECT_EQ(buffer, Bytes(30, std::byte{9}));
  EXPECT_EQ(ReadFileInto("missing.bin", buffer).kind, FileOutcome::Kind::Missing);
  EXPECT_EQ(ReadFileInto(".", buffer).kind, FileOutcome::Kind::CannotRead);
}

}  // namespace
