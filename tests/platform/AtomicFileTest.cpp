/*
 * Exercises whole-file replacement, bounded reads and skipped saves on real files, checking both
 * the reported outcome and what is left on disk. Every test works with bare names, so its
 * TempDirectory has to exist before the first file is touched and stay alive until the last check.
 * HeldLock plays a competing writer by taking the lock on the same temporary name the writer uses,
 * which lets a single process provoke contention. Directory listings after the saves show whether
 * a temporary was left behind.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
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
  // The third argument alternates, so both settings are run over a file that already exists.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(WriteFileAtomically("data.bin", second, i % 2 == 0).Done());
  EXPECT_EQ(FileBytes("data.bin"), second);
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"data.bin"});
}

// The two failures come at different stages: "taken" cannot be replaced by a rename, while
// "no-such-dir" has no directory in which a temporary could be created. A leftover temporary from
// the first would show up as a second name in the listing.
TEST(AtomicFile, AFailedReplaceKeepsTheOldAndCleansUp) {
  TempDirectory dir;
  fs::create_directory("taken");
  fs::create_directory("taken/inside");  // a non-empty directory cannot be renamed over
  EXPECT_EQ(WriteFileAtomically("taken", Bytes(10), false).kind, FileOutcome::Kind::CannotWrite);
  EXPECT_EQ(WriteFileAtomically("no-such-dir/data.bin", Bytes(10), true).kind, FileOutcome::Kind::CannotWrite);
  EXPECT_TRUE(fs::is_directory("taken/inside"));
  EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"taken"});
}

// A file longer than the buffer is not an error: 100 bytes into a buffer of 30 gives Done with
// bytes at 30. A directory exists but cannot be read as a file, hence CannotRead and not Missing.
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

// Holds the lock of a file's temporary as another writer would, until released.
class HeldLock {
 public:
  // flock belongs to the open file description, so this descriptor conflicts with one the writer
  // opens itself, even in the same process.
  explicit HeldLock(const std::string& path)
      : fd_(::open(TemporaryNameFor(path).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)) {
    EXPECT_EQ(::flock(fd_, LOCK_EX), 0);
  }
  ~HeldLock() { Release(); }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;

  // Closing the only descriptor drops the lock. Setting fd_ to -1 makes a second call harmless, as
  // when the destructor runs after an early release.
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

TEST(AtomicFile, AnotherWritersLockIsWaitedForOnlyAsLongAsAsked) {
  const struct {
    const char* label;
    std::chrono::milliseconds wait;
    std::optional<std::chrono::milliseconds> releasedAfter;  // none: held throughout
    bool written;
  } cases[] = {
      {"no wait, held", std::chrono::milliseconds(0), std::nullopt, false},
      {"a bounded wait, held", std::chrono::milliseconds(300), std::nullopt, false},
      {"a bounded wait, released in it", std::chrono::milliseconds(5000), std::chrono::milliseconds(100), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDirectory dir;
    const Bytes old(10, std::byte{1});
    const Bytes fresh(20, std::byte{2});
    WriteBytes("data.bin", old);
    HeldLock lock("data.bin");
    std::thread releaser;
    if (c.releasedAfter) {
      releaser = std::thread([&lock, after = *c.releasedAfter] {
        std::this_thread::sleep_for(after);
        lock.Release();
      });
    }
    const auto start = std::chrono::steady_clock::now();
    const FileOutcome outcome = WriteFileAtomically("data.bin", fresh, false, c.wait);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The thread uses lock by reference, so it must finish before lock is destroyed; destroying a
    // std::thread that is still joinable would also end the program.
    if (releaser.joinable()) releaser.join();
    EXPECT_EQ(outcome.Done(), c.written);
    EXPECT_EQ(FileBytes("data.bin"), c.written ? fresh : old);
    if (!c.written) {
      EXPECT_EQ(outcome.kind, FileOutcome::Kind::CannotWrite);
      EXPECT_EQ(outcome.error, EWOULDBLOCK);
      EXPECT_EQ(outcome.Reason(), "another process holds its temporary file");
      // With a wait of 300 ms the call may return no sooner than 300 ms and must return before
      // 10.3 s; the slack is for slow machines.
      EXPECT_GE(waited, c.wait);
      EXPECT_LT(waited, c.wait + std::chrono::seconds(10)) << "the wait is bounded";
    }
  }
}

// What identifies a file on disk as the one a save left.
struct OnDisk {
  ino_t inode;
  timespec modified;
};

// Empty when stat fails, as after the case that removes the file.
std::optional<OnDisk> Stat(const char* path) {
  struct stat info {};
  if (::stat(path, &info) != 0) return std::nullopt;
  return OnDisk{info.st_ino, info.st_mtim};
}

// A file saved over and over is written when its bytes change or the file on
// disk is no longer the one the last save left, and only then; whatever
// happened, it holds the last bytes saved.
TEST(AtomicFile, ASaveOfTheSameBytesOntoTheSameFileWritesNothing) {
  const Bytes first(48'000, std::byte{1});
  Bytes second = first;
  // Only the last of 48,000 bytes differs, so neither the size nor a partial comparison from the
  // start would reveal the change.
  second[47'999] = std::byte{2};
  const auto anHourAgo = [](const char* path) {
    // The access time is left as it is. Moving the modification time back 3600 seconds makes it
    // differ clearly from the save's, however coarse the file system's timestamps are.
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path, times, 0), 0);
  };
  const struct {
    const char* label;
    std::function<void()> meanwhile;  // between the first save and the second
    const Bytes& saved;               // by the second
    bool written;
  } cases[] = {
      {"nothing changed", [] {}, first, false},
      {"other bytes", [] {}, second, true},
      {"the file changed in place from outside",
       [&] {
         WriteBytes("data.bin", second);
         anHourAgo("data.bin");
       },
       first, true},
      {"the file touched from outside", [&] { anHourAgo("data.bin"); }, first, true},
      {"the file replaced from outside by a copy",
       [] {
         // The original still exists while the copy is made, so the copy has another inode
         // although its bytes are equal.
         std::filesystem::copy_file("data.bin", "copy.bin");
         std::filesystem::rename("copy.bin", "data.bin");
       },
       first, true},
      {"the file removed", [] { std::filesystem::remove("data.bin"); }, first, true},
      {"a save failed meanwhile",
       [&] {
         // The file still holds first after this failed save, yet the next save of first is
         // expected to write again. The lock ends with the lambda, so that save can get the
         // temporary.
         const HeldLock lock("data.bin");
         EXPECT_FALSE(WriteFileAtomicallyIfChanged("data.bin", second, false, std::chrono::milliseconds(0)).Done());
       },
       first, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const TempDirectory dir;
    ASSERT_TRUE(WriteFileAtomicallyIfChanged("data.bin", first, false).Done());
    c.meanwhile();
    // Taken after the outside change, so that only the second save can account for a difference.
    const std::optional<OnDisk> before = Stat("data.bin");
    ASSERT_TRUE(WriteFileAtomicallyIfChanged("data.bin", c.saved, false).Done());
    const std::optional<OnDisk> after = Stat("data.bin");
    ASSERT_TRUE(after);
    // A file that was absent before counts as written. The time is compared as well because a file
    // system may reuse an inode number.
    const bool written = !before || before->inode != after->inode ||
                         before->modified.tv_sec != after->modified.tv_sec ||
                         before->modified.tv_nsec != after->modified.tv_nsec;
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(FileBytes("data.bin"), c.saved);
    EXPECT_EQ(DirectoryNames(dir.Path()), std::vector<std::string>{"data.bin"});
  }
}

}  // namespace
