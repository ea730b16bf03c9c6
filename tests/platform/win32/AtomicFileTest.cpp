// The game's files on Win32 over real files: whole replaces, the old file kept
// on every failure, a read-only file and a file held by another program left
// alone, and the leftover of a killed writer removed.
#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/UniqueHandle.h"
#include "testing/Files.h"
#include "testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

TEST(AtomicFileWin32, ReplacesWholeAndLeavesNoTemporaryFiles) {
  TempDirectory dir;
  const Bytes first(308, std::byte{1});
  const Bytes second(48'000, std::byte{2});
  ASSERT_TRUE(WriteFileAtomically("records.dat", first, false).Done());
  EXPECT_EQ(FileBytes("records.dat"), first);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(WriteFileAtomically("records.dat", second, i % 2 == 0).Done());
  EXPECT_EQ(FileBytes("records.dat"), second);
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"records.dat"});
}

TEST(AtomicFileWin32, TheTemporaryIsBesideTheFile) {
  EXPECT_EQ(TemporaryNameFor("save1.vdx"), ".save1.vdx.vordex-tmp");
  EXPECT_EQ(TemporaryNameFor("C:\\games\\save1.vdx"), "C:\\games\\.save1.vdx.vordex-tmp");
  EXPECT_EQ(TemporaryNameFor("data/save1.vdx"), "data/.save1.vdx.vordex-tmp");
}

TEST(AtomicFileWin32, AReadOnlyFileIsLeftAlone) {
  TempDirectory dir;
  const Bytes old(308, std::byte{7});
  WriteBytes("records.dat", old);
  ASSERT_TRUE(SetFileAttributesW(L"records.dat", FILE_ATTRIBUTE_READONLY));
  const FileOutcome outcome = WriteFileAtomically("records.dat", Bytes(308, std::byte{8}), true);
  EXPECT_EQ(outcome.kind, FileOutcome::Kind::CannotWrite);
  EXPECT_EQ(outcome.error, EACCES);
  SetFileAttributesW(L"records.dat", FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(FileBytes("records.dat"), old);
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"records.dat"});
}

// What a replace of a name that holds no file of ours gives, the old contents kept.
TEST(AtomicFileWin32, NamesThatHoldNoFileAreRefused) {
  TempDirectory dir;
  fs::create_directory("taken");
  EXPECT_EQ(WriteFileAtomically("taken", Bytes(10), false).kind, FileOutcome::Kind::CannotWrite);
  EXPECT_EQ(WriteFileAtomically("", Bytes(10), false).kind, FileOutcome::Kind::CannotWrite);
  EXPECT_EQ(WriteFileAtomically("missing\\save1.vdx", Bytes(10), false).kind, FileOutcome::Kind::CannotWrite);
  EXPECT_TRUE(fs::is_directory("taken"));
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"taken"});
}

// Another program holding the file open without sharing: the save fails, the file stays.
TEST(AtomicFileWin32, AFileHeldByAnotherProgramIsLeftAlone) {
  TempDirectory dir;
  const Bytes old(48'000, std::byte{3});
  WriteBytes("save1.vdx", old);
  {
    const UniqueHandle held(
        CreateFileW(L"save1.vdx", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.Valid());
    EXPECT_EQ(WriteFileAtomically("save1.vdx", Bytes(48'000, std::byte{4}), false).kind, FileOutcome::Kind::CannotRead);
  }
  EXPECT_EQ(FileBytes("save1.vdx"), old);
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"save1.vdx"});
}

TEST(AtomicFileWin32, ReadsTellMissingFromUnreadable) {
  TempDirectory dir;
  std::vector<std::byte> buffer(308);
  EXPECT_EQ(ReadFileInto("records.dat", buffer).kind, FileOutcome::Kind::Missing);
  fs::create_directory("folder");
  const FileOutcome folder = ReadFileInto("folder", buffer);
  EXPECT_EQ(folder.kind, FileOutcome::Kind::CannotRead);
  EXPECT_EQ(folder.Reason(), "not a regular file");

  Bytes longer(1000);
  for (std::size_t i = 0; i < longer.size(); ++i) longer[i] = static_cast<std::byte>(i);
  WriteBytes("records.dat", longer);
  const FileOutcome read = ReadFileInto("records.dat", buffer);
  ASSERT_TRUE(read.Done());
  EXPECT_EQ(read.bytes, buffer.size());
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), longer.begin()));
  WriteBytes("short.dat", Bytes(5, std::byte{9}));
  EXPECT_EQ(ReadFileInto("short.dat", buffer).bytes, 5u);
}

TEST(AtomicFileWin32, AKilledWritersLeftoverIsRemoved) {
  TempDirectory dir;
  WriteBytes(".save1.vdx.vordex-tmp", Bytes(100));
  RemoveLeftoverTemporary("save1.vdx");
  EXPECT_TRUE(DirectoryNames(dir.Path()).empty());
}

// Two writers of one file at once: each save is whole or, when the other held
// the file past the wait, refused as busy; never torn, and the file ends as one
// of them wrote it.
TEST(AtomicFileWin32, WritersAtOnceNeverTearTheFile) {
  TempDirectory dir;
  std::atomic<int> torn = 0;
  auto writer = [&](std::byte fill) {
    const Bytes bytes(48'000, fill);
    for (int i = 0; i < 100; ++i) {
      const FileOutcome outcome = WriteFileAtomically("save1.vdx", bytes, false, std::chrono::milliseconds{1});
      if (!outcome.Done() && outcome.error != EWOULDBLOCK) ++torn;
    }
  };
  std::thread first(writer, std::byte{1});
  std::thread second(writer, std::byte{2});
  first.join();
  second.join();
  EXPECT_EQ(torn, 0);
  const Bytes last = FileBytes("save1.vdx");
  ASSERT_EQ(last.size(), 48'000u);
  EXPECT_TRUE(std::all_of(last.begin(), last.end(), [&](std::byte b) { return b == last.front(); }));
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"save1.vdx"});
}

// The same bytes again write nothing while the file is as this process left
// it; other bytes, or a file changed from outside, are written.
TEST(AtomicFileWin32, AnUnchangedFileIsNotWrittenAgain) {
  TempDirectory dir;
  const Bytes cells(48'000, std::byte{1});
  ASSERT_TRUE(WriteFileAtomicallyIfChanged("save1.vdx", cells, false).Done());
  WriteBytes(".save1.vdx.vordex-tmp", Bytes(1));  // a replace would remove it on its way
  ASSERT_TRUE(WriteFileAtomicallyIfChanged("save1.vdx", cells, false).Done());
  EXPECT_EQ(DirectoryNames(dir.Path()), (std::vector<std::string>{".save1.vdx.vordex-tmp", "save1.vdx"}));
  fs::remove(".save1.vdx.vordex-tmp");

  WriteBytes("save1.vdx", Bytes(48'000, std::byte{9}));  // from outside
  ASSERT_TRUE(WriteFileAtomicallyIfChanged("save1.vdx", cells, false).Done());
  EXPECT_EQ(FileBytes("save1.vdx"), cells);
  const Bytes other(48'000, std::byte{2});
  ASSERT_TRUE(WriteFileAtomicallyIfChanged("save1.vdx", other, false).Done());
  EXPECT_EQ(FileBytes("save1.vdx"), other);
}

// The time of last write, read and set through a handle of the name's file.
[[nodiscard]] FILETIME LastWriteTime(const wchar_t* name) {
  const UniqueHandle file(CreateFileW(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  FILETIME time{};
  EXPECT_TRUE(GetFileTime(file.Get(), nullptr, nullptr, &time));
  return time;
}

void SetLastWriteTime(const wchar_t* name, const FILETIME& time) {
  const UniqueHandle file(CreateFileW(name, FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  EXPECT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &time));
}

// Changes from outside that keep the file's size and time of last write, so
// only the file's identity or its time of change tell them: each is noticed,
// and the same bytes are written again.
TEST(AtomicFileWin32, AChangeKeepingSizeAndTimeIsStillNoticed) {
  struct Case {
    const char* change;
    void (*apply)(const Bytes& outside);
  };
  const Case cases[] = {
      {"edited in place",
       [](const Bytes& outside) {
         const FILETIME written = LastWriteTime(L"save1.vdx");
         const UniqueHandle file(
             CreateFileW(L"save1.vdx", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
         DWORD done = 0;
         ASSERT_TRUE(WriteFile(file.Get(), outside.data(), static_cast<DWORD>(outside.size()), &done, nullptr));
         ASSERT_TRUE(SetFileTime(file.Get(), nullptr, nullptr, &written));
       }},
      {"swapped for another file",
       [](const Bytes& outside) {
         WriteBytes("other.vdx", outside);
         SetLastWriteTime(L"other.vdx", LastWriteTime(L"save1.vdx"));
         ASSERT_TRUE(MoveFileExW(L"other.vdx", L"save1.vdx", MOVEFILE_REPLACE_EXISTING));
       }},
      {"removed and made anew",
       [](const Bytes& outside) {
         const FILETIME written = LastWriteTime(L"save1.vdx");
         ASSERT_TRUE(DeleteFileW(L"save1.vdx"));
         WriteBytes("save1.vdx", outside);
         SetLastWriteTime(L"save1.vdx", written);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    TempDirectory dir;
    const Bytes cells(48'000, std::byte{1});
    const Bytes outside(48'000, std::byte{9});
    ASSERT_TRUE(WriteFileAtomicallyIfChanged("save1.vdx", cells, false).Done());
    // Past a tick of the file system's clock: a change within the same tick
    // as the save has the save's time of change.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    c.apply(outside);
    ASSERT_EQ(FileBytes("save1.vdx"), outside);
    ASSERT_TRUE(WriteFileAtomicallyIfChanged("save1.vdx", cells, false).Done());
    EXPECT_EQ(FileBytes("save1.vdx"), cells);
  }
}

TEST(AtomicFileWin32, UnicodeNamesReachTheSameFile) {
  TempDirectory dir;
  const std::string name = "\xD1\x80\xD0\xB5\xD0\xBA\xD0\xBE\xD1\x80\xD0\xB4\xD1\x8B.dat";  // "рекорды.dat"
  ASSERT_TRUE(WriteFileAtomically(name, Bytes(308, std::byte{5}), true).Done());
  std::vector<std::byte> buffer(308);
  EXPECT_EQ(ReadFileInto(name, buffer).bytes, 308u);
  EXPECT_TRUE(fs::exists(fs::path(L"\u0440\u0435\u043a\u043e\u0440\u0434\u044b.dat")));
}

}  // namespace
