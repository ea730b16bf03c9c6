// Another process holds the lock of the snapshot's temporary file (a second
// game saving in the same directory, or `flock .save1.vdx.vordex-tmp sleep 6`):
// the game keeps its ticks, skips the saves it cannot make and says so once,
// and saves at the next tenth tick after the lock is let go. The table saved
// at exit waits for such a lock only a short while.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "game/FigureTable.h"
#include "game/Snapshot.h"
#include "records/Records.h"
#include "testing/Files.h"
#include "testing/LockHolder.h"
#include "testing/RulesFixture.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

class HeldLock : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    TheGame().RebuildTiles(10);
    UseFigure(FigureTable()[2], 10, 10);
  }
};

// Timer 1 every 25 ms of the real clock for two seconds, as the window runs
// the game: a tick that falls due while one still runs fires once, late.
TEST_F(HeldLock, TheTickKeepsItsRateWhileAnotherProcessHoldsTheSnapshotsLock) {
  const LockHolder holder(kSnapshotFile, std::chrono::seconds(4));
  ASSERT_TRUE(holder.Holding());
  testing::internal::CaptureStderr();
  constexpr milliseconds kPeriod{25};
  const auto start = std::chrono::steady_clock::now();
  auto due = start;
  auto now = start;
  int ticks = 0;
  while (now - start < std::chrono::seconds(2)) {
    std::this_thread::sleep_until(due);
    TheGame().Tick(1);
    ++ticks;
    due += kPeriod;
    now = std::chrono::steady_clock::now();
    if (due < now) due += (now - due) / kPeriod * kPeriod + kPeriod;
  }
  const std::string told = testing::internal::GetCapturedStderr();
  const double share = ticks / (std::chrono::duration<double>(now - start) / kPeriod);
  RecordProperty("share_of_ticks", std::to_string(share));
  // The rate itself is measured by TickBench; here, generously, that ticks keep coming.
  EXPECT_GT(share, 0.75) << ticks << " ticks in " << std::chrono::duration<double>(now - start).count() << " s";
  EXPECT_FALSE(fs::exists(kSnapshotFile));
  EXPECT_EQ(told, "vordex: cannot save save1.vdx (another process holds its temporary file)\n");
}

TEST_F(HeldLock, ASaveSkippedWhileTheLockIsHeldIsMadeAtTheNextTenthTick) {
  LockHolder holder(kSnapshotFile, std::chrono::seconds(30));
  ASSERT_TRUE(holder.Holding());
  testing::internal::CaptureStderr();
  Ticks(100);
  EXPECT_FALSE(fs::exists(kSnapshotFile));
  holder.Release();
  Ticks(10);
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "vordex: cannot save save1.vdx (another process holds its temporary file)\n") << "once";
  Figure().Erase(Glass(), State().FigureX, State().FigureY);
  EXPECT_EQ(FileBytes(kSnapshotFile), Bytes(Glass().CellBytes().begin(), Glass().CellBytes().end()));
  EXPECT_EQ(DirectoryNames(dir_.Path()), std::vector<std::string>{kSnapshotFile});
}

TEST_F(HeldLock, TheTableWaitsForAHeldLockOnlyAShortWhile) {
  const LockHolder holder(kRecordsFile, std::chrono::seconds(30));
  ASSERT_TRUE(holder.Holding());
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  {
    const CRecords records;  // no file yet: the default table is made and saved, and saved again at exit
  }
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string told = testing::internal::GetCapturedStderr();
  EXPECT_LT(took, std::chrono::seconds(10)) << "not for as long as the lock is held";
  EXPECT_EQ(told, "vordex: cannot save records.dat (another process holds its temporary file)\n") << "once";
  EXPECT_FALSE(fs::exists(kRecordsFile));
}

}  // namespace
