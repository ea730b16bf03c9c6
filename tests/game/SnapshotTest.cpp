/*
 * Checks how the cell grid travels to the snapshot file and back, by direct calls and through the
 * game's tick. The direct tests compare raw bytes, including short, long and unreadable files. The
 * tick tests depend on the tick count: the first tick loads, later ones save at fixed counts, and
 * the falling figure must be out of the grid when they do.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/FigureTable.h"
#include "game/Snapshot.h"
#include "testing/Files.h"
#include "testing/RulesFixture.h"

namespace {

namespace fs = std::filesystem;

class Snapshot : public RulesFixture {
 protected:
  [[nodiscard]] Bytes Cells() { return {Glass().CellBytes().begin(), Glass().CellBytes().end()}; }
};

TEST_F(Snapshot, SaveWritesTheCellArrayByteForByte) {
  Fill(0, 0, 0x0A0B0C);
  Glass().SetCell(79, 49, GlassCell{0x112233, 4, 0});
  SaveSnapshot(Glass());
  const Bytes file = FileBytes(kSnapshotFile);
  ASSERT_EQ(file.size(), 48'000u);
  EXPECT_EQ(file, Cells());
  EXPECT_EQ(file[0], std::byte{0x0C});
  // The last cell's record starts at 48,000 - 12 = 47,988, and its style is the second word, 4
  // bytes in.
  EXPECT_EQ(file[47'988 + 4], std::byte{4});
}

// Bytes of the file replace the cells from the start; the rest keep theirs; nothing past 48,000 is read.
TEST_F(Snapshot, LoadReplacesOnlyWhatTheFileHolds) {
  // Several sizes end inside a record: 12,005 bytes are 1,000 whole cells plus a colour and one
  // byte of a style, and that partial record is taken too.
  for (const std::size_t size : {0u, 1u, 12'000u, 12'005u, 47'999u, 48'000u, 60'000u}) {
    SCOPED_TRACE(size);
    for (int y = 0; y < 50; ++y) FillRow(y, 0xAAAAAA);
    const Bytes before = Cells();
    Bytes file(size);
    for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<std::byte>(i * 7 + 1);
    WriteBytes(kSnapshotFile, file);
    LoadSnapshot(Glass());
    const Bytes after = Cells();
    const std::size_t taken = std::min<std::size_t>(size, 48'000);
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + static_cast<long>(taken), file.begin()));
    EXPECT_TRUE(
        std::equal(after.begin() + static_cast<long>(taken), after.end(), before.begin() + static_cast<long>(taken)));
  }
}

TEST_F(Snapshot, A12000ByteFileReplacesTwelveRowsAndAHalf) {
  Bytes file(12'000);  // every record empty
  WriteBytes(kSnapshotFile, file);
  for (int y = 0; y < 50; ++y) FillRow(y);
  LoadSnapshot(Glass());
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 80; ++x) {
      // 12,000 bytes are 1,000 records: 12 rows of 80 make 960, and the other 40 reach half of row
      // 12.
      const bool replaced = y < 12 || (y == 12 && x < 40);
      ASSERT_EQ(Occupied(x, y), !replaced) << x << "," << y;
    }
  }
}

TEST_F(Snapshot, UnreadableFilesChangeNothing) {
  struct Case {
    const char* name;
    void (*make)();
  };
  // Opening a fifo for reading normally blocks until a writer comes, so a load that waited would
  // hang the test here.
  const std::vector<Case> cases{
      {"missing", [] {}},
      {"a directory", [] { fs::create_directory(kSnapshotFile); }},
      {"a dangling link", [] { fs::create_symlink("nowhere.vdx", kSnapshotFile); }},
      {"a fifo", [] { ASSERT_EQ(::mkfifo(kSnapshotFile, 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(kSnapshotFile);
    c.make();
    FillRow(30);
    const Bytes before = Cells();
    LoadSnapshot(Glass());
    EXPECT_EQ(Cells(), before);
  }
  fs::remove_all(kSnapshotFile);
}

// The tick saves on counts ending in 5, with the falling figure out of the grid.
TEST_F(Snapshot, TheTickSavesOnlyLockedCells) {
  TheGame().RebuildTiles(10);
  Fill(0, 49);
  UseFigure(FigureTable()[2], 10, 10);
  Ticks(4);
  ASSERT_TRUE(Occupied(10, 10));
  EXPECT_FALSE(fs::exists(kSnapshotFile));
  Ticks(1);
  const Bytes file = FileBytes(kSnapshotFile);
  ASSERT_EQ(file.size(), 48'000u);
  CGlass saved(80, 50);
  std::copy(file.begin(), file.end(), saved.CellBytes().begin());
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) {
      ASSERT_EQ(saved.GetCell(x, y).Color != 0, x == 0 && y == 49) << x << "," << y;
      ASSERT_EQ(saved.GetCell(x, y).OffsetY, 0);
    }
  }
}

// The falling figure is not in the file: while it falls, the tick's saves find
// the bytes on disk already and leave the file alone; a lock changes them.
TEST_F(Snapshot, TheTickRewritesTheFileOnlyWhenItsCellsChange) {
  // A save renames a new file over the old one, which changes the inode number; an unchanged
  // number thus means the file was left alone. Zero stands for no file.
  const auto inode = [] {
    struct stat info {};
    return ::stat(kSnapshotFile, &info) == 0 ? info.st_ino : 0;
  };
  TheGame().RebuildTiles(10);
  UseFigure(FigureTable()[2], 10, 10);
  Ticks(5);
  const ino_t first = inode();
  ASSERT_NE(first, 0u);
  Ticks(200);
  ASSERT_EQ(State().FigureY, 30) << "still falling";
  EXPECT_EQ(inode(), first) << "20 saves of the same cells";
  State().DropHeld = true;
  // The count goes from 205 to 225, so the last of these ticks is itself a save and the file holds
  // the cells as they are now.
  Ticks(20);
  ASSERT_LT(State().FigureY, 30) << "locked and the next one spawned";
  EXPECT_NE(inode(), first);
  // The tick put the new figure back into the grid after saving; it has to come out before the
  // cells can equal the file.
  Figure().Erase(Glass(), State().FigureX, State().FigureY);
  EXPECT_EQ(FileBytes(kSnapshotFile), Cells()) << "the locked cells";
}

TEST_F(Snapshot, ASaveThatFallsOnTimer2IsSkipped) {
  Ticks(4);
  // Timer 2 advances the count to 5 but doesn't save, and the chance isn't made up: the next save
  // comes at 15.
  TheGame().Tick(2);
  EXPECT_EQ(State().TickCount, 5);
  Ticks(9);
  EXPECT_FALSE(fs::exists(kSnapshotFile));
  Ticks(1);
  EXPECT_TRUE(fs::exists(kSnapshotFile));
}

TEST_F(Snapshot, TheFirstTickLoadsAndLeavesTheStatisticsAlone) {
  // The row is saved from a separate glass, so it can reach the game's own grid only through the
  // file.
  CGlass other(80, 50);
  for (int x = 0; x < 80; ++x) other.SetCell(x, 49, GlassCell{0x10, 1, 0});
  SaveSnapshot(other);
  Glass().Score = 120;
  Glass().PlayTime = 3.5;
  Ticks(1);
  EXPECT_TRUE(Occupied(5, 49)) << "the full row stays until the next lock";
  EXPECT_EQ(Glass().Score, 120);
  EXPECT_EQ(Glass().PlayTime, 3.5);
}

}  // namespace
