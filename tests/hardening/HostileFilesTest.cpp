// The game's own files replaced by things that are not files: a directory, a
// dangling link, a link to a directory, a FIFO (also in a temporary's place). Nothing hangs or crashes, loads
// change nothing, saves fail quietly or replace the odd thing with a whole file.
// And a read-only working directory: the game plays on and nothing on disk changes.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>

#include "game/Game.h"
#include "game/Glass.h"
#include "game/Snapshot.h"
#include "headless/HeadlessHost.h"
#include "platform/AtomicFile.h"
#include "records/Records.h"
#include "testing/TempDirTest.h"
#include "tests/hardening/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class Oddity { Directory, DanglingLink, LinkToDirectory, Fifo };

struct OddFileCase {
  const char* label;
  const char* file;
  Oddity oddity;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OddFileCase& c, std::ostream* out) { *out << c.label; }

void Make(const OddFileCase& c) {
  switch (c.oddity) {
    case Oddity::Directory:
      fs::create_directory(c.file);
      break;
    case Oddity::DanglingLink:
      fs::create_symlink("nowhere/gone", c.file);
      break;
    case Oddity::LinkToDirectory:
      fs::create_directory("elsewhere");
      fs::create_directory_symlink("elsewhere", c.file);
      break;
    case Oddity::Fifo:
      ASSERT_EQ(mkfifo(c.file, 0600), 0);
      break;
  }
}

// Whatever the saves did, the name holds the odd thing still or a whole file of the right size.
bool OddOrWhole(const OddFileCase& c, std::size_t wholeSize) {
  const fs::file_status status = fs::symlink_status(c.file);
  if (fs::is_regular_file(status)) return fs::file_size(c.file) == wholeSize;
  switch (c.oddity) {
    case Oddity::Directory:
      return fs::is_directory(status);
    case Oddity::DanglingLink:
      return fs::is_symlink(status) && !fs::exists(c.file);
    case Oddity::LinkToDirectory:
      return fs::is_symlink(status) && fs::is_directory(c.file);
    case Oddity::Fifo:
      return fs::is_fifo(status);
  }
  return false;
}

class OddGameFile : public TempDirTest, public testing::WithParamInterface<OddFileCase> {};

// The first tick loads the snapshot, every tenth saves it, a result goes into
// the table and is saved, the S and L keys save and load: in a child, so a read
// that blocks on a FIFO shows as a failure, not a hung run.
TEST_P(OddGameFile, GamePlaysOnAndSavesNeverTearIt) {
  const OddFileCase& c = GetParam();
  Make(c);
  const int status = RunInChild([] {
    HeadlessHost::Options options;
    options.drawing = false;
    HeadlessHost host(options);
    host.RunUntilTimer1(40);
    host.GetGame().Char('s');
    host.GetGame().Char('l');
    host.Records()->AddRecord(5000, 20, 100, "ODD");
    host.RunUntilTimer1(60);
    return host.Records()->Entry(0).Score == 5000 && host.GetGame().State().TickCount >= 60 ? 0 : 1;
  });
  ASSERT_EQ(status, 0) << "-1: crashed, -2: hung, 1: the game did not play on";
  const std::size_t wholeSize = std::string(c.file) == kRecordsFile ? 308 : 48'000;
  EXPECT_TRUE(OddOrWhole(c, wholeSize));
  for (const auto& entry : fs::directory_iterator(Dir())) {
    EXPECT_NE(entry.path().filename(), TemporaryNameFor(c.file)) << entry.path();
  }
}

INSTANTIATE_TEST_SUITE_P(
    SnapshotAndRecords, OddGameFile,
    testing::Values(OddFileCase{"SnapshotIsADirectory", kSnapshotFile, Oddity::Directory},
                    OddFileCase{"SnapshotIsADanglingLink", kSnapshotFile, Oddity::DanglingLink},
                    OddFileCase{"SnapshotLinksToADirectory", kSnapshotFile, Oddity::LinkToDirectory},
                    OddFileCase{"SnapshotIsAFifo", kSnapshotFile, Oddity::Fifo},
                    OddFileCase{"RecordsIsADirectory", kRecordsFile, Oddity::Directory},
                    OddFileCase{"RecordsIsADanglingLink", kRecordsFile, Oddity::DanglingLink},
                    OddFileCase{"RecordsIsAFifo", kRecordsFile, Oddity::Fifo},
                    OddFileCase{"SnapshotsTemporaryIsAFifo", ".save1.vdx.vordex-tmp", Oddity::Fifo},
                    OddFileCase{"RecordsTemporaryIsAFifo", ".records.dat.vordex-tmp", Oddity::Fifo}),
    [](const testing::TestParamInfo<OddFileCase>& param) { return std::string(param.param.label); });

class OddSnapshotFile : public TempDirTest {};

TEST_F(OddSnapshotFile, LoadLeavesTheGlassAsItWas) {
  for (const Oddity oddity : {Oddity::Directory, Oddity::DanglingLink, Oddity::LinkToDirectory, Oddity::Fifo}) {
    fs::remove_all(kSnapshotFile);
    fs::remove_all("elsewhere");
    Make({"", kSnapshotFile, oddity});
    CGlass glass(80, 50);
    glass.SetCell(3, 49, GlassCell{0x123456, 2, 0});
    LoadSnapshot(glass);
    EXPECT_EQ(glass.GetCell(3, 49), (GlassCell{0x123456, 2, 0})) << static_cast<int>(oddity);
    EXPECT_EQ(glass.GetCell(4, 49), GlassCell{}) << static_cast<int>(oddity);
  }
}

// Makes dir read-only for this process alone: a private mount namespace with a
// read-only bind mount over it. Root can write through directory permissions,
// so nothing else makes a directory read-only for the root user of the tests.
bool MakeReadOnly(const fs::path& dir) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
         chdir(dir.c_str()) == 0;
}

constexpr int kNoReadOnlyMount = 77;

class ReadOnlyWorkingDirectory : public TempDirTest {};

TEST_F(ReadOnlyWorkingDirectory, GamePlaysOnAndNothingOnDiskChanges) {
  {
    CRecords records;  // the default table, on disk
    records.AddRecord(3000, 10, 60, "ONDISK");
    CGlass glass(80, 50);
    for (int x = 1; x < 79; ++x) glass.SetCell(x, 49, GlassCell{0x00FF00, 1, 0});
    SaveSnapshot(glass);
  }
  const std::string recordsBefore = ReadAll(kRecordsFile);
  const std::string snapshotBefore = ReadAll(kSnapshotFile);
  ASSERT_EQ(recordsBefore.size(), 308u);
  ASSERT_EQ(snapshotBefore.size(), 48'000u);

  const int status = RunInChild([this] {
    if (!MakeReadOnly(Dir())) return kNoReadOnlyMount;
    if (std::fopen("probe", "w") != nullptr) return kNoReadOnlyMount;
    HeadlessHost::Options options;
    options.drawing = false;
    options.name = "RO";
    HeadlessHost host(options);
    Game& game = host.GetGame();
    host.RunUntilTimer1(2);
    const bool loaded = host.Glass().GetCell(1, 49).Color == 0x00FF00;
    game.KeyDown(VirtualKey::Down);
    host.RunUntilTimer1(400);  // saves every tenth tick, locks figures
    game.Char('s');
    host.Records()->AddRecord(9000, 30, 120, "LOST");
    const bool playedOn = game.State().TickCount >= 400 && host.Records()->Entry(0).Score == 9000;
    return loaded && playedOn ? 0 : 1;
  });
  if (status == kNoReadOnlyMount) GTEST_SKIP() << "no read-only bind mount here (needs unshare -m and mount)";
  ASSERT_EQ(status, 0) << "-1: crashed, -2: hung, 1: the game did not load or play on";
  EXPECT_EQ(ReadAll(kRecordsFile), recordsBefore);
  EXPECT_EQ(ReadAll(kSnapshotFile), snapshotBefore);
  EXPECT_EQ(std::distance(fs::directory_iterator(Dir()), fs::directory_iterator()), 2);
}

}  // namespace
