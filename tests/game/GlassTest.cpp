/*
 * Checks the glass, a grid of 80 by 50 cells, first alone and then with the game's row clearing
 * around it. The GlassGrid and GlassRowVersions tests build a CGlass directly and look at its
 * bounds, byte layout, reset and per-row version counters. The RowClearing tests fill rows, call
 * ClearFullRows and read back cells, score, random state and clock. Glass and random sequence are
 * shared between the passes of a loop, so the loops reset or seed them for each case.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/BurstAnimation.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "game/Snapshot.h"
#include "testing/Files.h"
#include "testing/RulesFixture.h"
#include "testing/TempDirectory.h"

namespace {

constexpr GlassCell kWall{1, 0, 0};
constexpr GlassCell kEmpty{};
constexpr GlassCell kSome{0x0000FF, 3, 0};

struct BoundsCase {
  int x;
  int y;
  GlassCell read;  // what GetCell answers on an empty glass
  bool written;    // what SetCell answers
};

// The walls are tested before the top when reading, the top first when writing.
constexpr BoundsCase kBounds[] = {
    {-1, -1, kWall, true},  {5, -3, kEmpty, true},  {80, -1, kWall, true},
    {80, 10, kWall, false}, {-1, 10, kWall, false}, {0, 50, kWall, false},
    {79, 50, kWall, false}, {0, 0, kEmpty, true},   {79, 49, kEmpty, true},
};

TEST(GlassGrid, BoundsOfReadsAndWrites) {
  CGlass glass(80, 50);
  for (const BoundsCase& c : kBounds) {
    SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ")");
    EXPECT_EQ(glass.GetCell(c.x, c.y), c.read);
    // SetCell also answers true above the top, where no cell is stored: (5, -3) succeeds without
    // changing the grid, so a true result alone doesn't prove a write.
    EXPECT_EQ(glass.SetCell(c.x, c.y, kSome), c.written);
  }
  // Only the two cells inside were stored.
  int stored = 0;
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) stored += glass.GetCell(x, y) == kSome ? 1 : 0;
  }
  EXPECT_EQ(stored, 2);
  EXPECT_EQ(glass.GetCell(0, 0), kSome);
  EXPECT_EQ(glass.GetCell(79, 49), kSome);
}

TEST(GlassGrid, CellsAreStoredRowByRowAsTheSnapshotBytes) {
  CGlass glass(80, 50);
  ASSERT_EQ(glass.CellBytes().size(), 48'000u);
  glass.SetCell(3, 2, GlassCell{0x01020304, 4, 7});
  // Row 2, column 3 is cell 2 * 80 + 3 = 163, so its record starts at byte 1,956.
  const std::byte* record = glass.CellBytes().data() + (2 * 80 + 3) * 12;
  // Each of the three words is stored low byte first: 0x01020304 becomes 4, 3, 2, 1, then come
  // style 4 and offset 7.
  const std::vector<int> expected{4, 3, 2, 1, 4, 0, 0, 0, 7, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(static_cast<int>(record[i]), expected[i]) << "byte " << i;
}

TEST(GlassGrid, ResetEmptiesTheCellsAndStatisticsButKeepsTheCellSize) {
  CGlass glass(80, 50);
  EXPECT_EQ(glass.CellSize, 7);
  glass.CellSize = 10;  // as the tick's tile rebuild leaves it
  EXPECT_EQ(glass.CellSize, 10);
  // The diagonal wraps after row 49, column 50 landing in row 0 again, so these 80 writes touch
  // every column and every row.
  for (int x = 0; x < 80; ++x) glass.SetCell(x, x % 50, kSome);
  glass.Score = 5;
  glass.Lines = 6;
  glass.Level = 7;
  glass.PlayTime = 8.5;
  glass.Reset();
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) ASSERT_EQ(glass.GetCell(x, y), kEmpty);
  }
  EXPECT_EQ(glass.Score, 0);
  EXPECT_EQ(glass.Lines, 0);
  EXPECT_EQ(glass.Level, 1);
  EXPECT_EQ(glass.PlayTime, 0.0);
  EXPECT_EQ(glass.CellSize, 10);
}

// The rows whose version moved, as "r1 r2 ...", or "all".
std::string RowsWritten(const std::vector<uint32_t>& before, const CGlass& glass) {
  // Versions are compared for inequality only, so a row written twice is listed once. No change
  // gives an empty string; "all" needs every row to have moved.
  std::string rows;
  int moved = 0;
  for (int y = 0; y < glass.Rows; ++y) {
    if (glass.RowVersions()[static_cast<size_t>(y)] != before[static_cast<size_t>(y)]) {
      if (!rows.empty()) rows += ' ';
      rows += std::to_string(y);
      ++moved;
    }
  }
  return moved == glass.Rows ? "all" : rows;
}

std::vector<uint32_t> Versions(const CGlass& glass) { return {glass.RowVersions().begin(), glass.RowVersions().end()}; }

struct WriteCase {
  const char* name;
  std::function<void(CGlass&)> write;
  const char* rows;  // the rows it raises
};

TEST(GlassRowVersions, EachWriteRaisesExactlyTheRowsItWrites) {
  const TempDirectory dir;
  // The 960 bytes fill a single row, yet the load from this file is expected to raise all 50
  // versions.
  WriteBytes(kSnapshotFile, Bytes(12 * 80, std::byte{1}));  // row 0 only
  // A write counts even when it changes nothing: storing an equal value raises row 7, and asking
  // for the writable bytes raises every row, since the call can't know what will be written
  // through them. Writes that hit no cell raise nothing.
  const std::vector<WriteCase> cases = {
      {"a cell", [](CGlass& g) { g.SetCell(3, 7, kSome); }, "7"},
      {"the same value again", [](CGlass& g) { g.SetCell(3, 7, g.GetCell(3, 7)); }, "7"},
      {"two rows",
       [](CGlass& g) {
         g.SetCell(0, 0, kSome);
         g.SetCell(79, 49, kSome);
       },
       "0 49"},
      {"above the top", [](CGlass& g) { g.SetCell(3, -1, kSome); }, ""},
      {"into a wall", [](CGlass& g) { g.SetCell(80, 7, kSome); }, ""},
      {"below the floor", [](CGlass& g) { g.SetCell(3, 50, kSome); }, ""},
      {"reads",
       [](CGlass& g) {
         static_cast<void>(g.GetCell(3, 7));
         static_cast<void>(g.RowIsFull(7));
       },
       ""},
      {"the read-only bytes", [](CGlass& g) { static_cast<void>(std::as_const(g).CellBytes()); }, ""},
      {"statistics",
       [](CGlass& g) {
         g.Score = 5;
         g.CellSize = 10;
       },
       ""},
      {"a reset", [](CGlass& g) { g.Reset(); }, "all"},
      {"the writable bytes", [](CGlass& g) { static_cast<void>(g.CellBytes()); }, "all"},
      {"a snapshot load shorter than the glass", [](CGlass& g) { LoadSnapshot(g); }, "all"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    CGlass glass(80, 50);
    // The cell is filled before the versions are taken, so the second case rewrites an equal,
    // non-empty value and this write isn't counted.
    glass.SetCell(3, 7, kSome);
    const std::vector<uint32_t> before = Versions(glass);
    c.write(glass);
    EXPECT_EQ(RowsWritten(before, glass), c.rows);
  }
}

// Row clearing runs through the real burst animation on the headless clock.
class RowClearing : public RulesFixture {
 protected:
  // Row y gets a cell in every column, coloured by its row so moves can be traced.
  void Row(int y, int style = 0) {
    for (int x = 0; x < 80; ++x) Glass().SetCell(x, y, GlassCell{static_cast<uint32_t>(0x100 + y), style, 0});
  }
  [[nodiscard]] uint32_t ColourAt(int x, int y) { return Glass().GetCell(x, y).Color; }
};

struct ScoreCase {
  int fullRows;
  int points;
};

TEST_F(RowClearing, ScoreTable) {
  constexpr ScoreCase kCases[] = {{1, 100}, {2, 300}, {3, 700}, {4, 1500}, {5, 1850}, {6, 2200}};
  for (const ScoreCase& c : kCases) {
    SCOPED_TRACE(c.fullRows);
    Glass().Reset();
    // Starting above zero shows that results are added, not assigned: three rows give 40 + 700 =
    // 740 points and 2 + 3 = 5 lines.
    Glass().Score = 40;
    Glass().Lines = 2;
    for (int i = 0; i < c.fullRows; ++i) Row(49 - i);
    ClearFullRows();
    EXPECT_EQ(Glass().Score, 40 + c.points);
    EXPECT_EQ(Glass().Lines, 2 + c.fullRows);
    for (int y = 0; y < 50; ++y) ASSERT_EQ(ColourAt(0, y), 0u) << "row " << y;
  }
}

TEST_F(RowClearing, NoFullRowChangesNothingAndDrawsNothing) {
  // One row lacks its last column, the other its first, so a fullness check that stopped short at
  // either end would be noticed.
  Row(49);
  Glass().SetCell(79, 49, GlassCell{});
  Row(30);
  Glass().SetCell(0, 30, GlassCell{});
  const std::vector<std::byte> before(Glass().CellBytes().begin(), Glass().CellBytes().end());
  // The burst draws random numbers and takes time on the host's clock, so both standing still
  // means it didn't run.
  const uint32_t state = Random::State();
  const uint64_t now = Host().Now();
  ClearFullRows();
  EXPECT_EQ(Glass().Score, 0);
  EXPECT_EQ(Glass().Lines, 0);
  EXPECT_EQ(Random::State(), state);
  EXPECT_EQ(Host().Now(), now) << "no animation runs";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), Glass().CellBytes().begin()));
}

// The collapse writes every row from the cleared one up, and none below it.
TEST_F(RowClearing, RaisesTheVersionsOfTheRowsItWrites) {
  Row(30);
  Glass().SetCell(5, 20, kSome);
  Glass().SetCell(5, 40, kSome);
  const std::vector<uint32_t> before = Versions(Glass());
  ClearFullRows();
  std::string expected;
  for (int y = 0; y <= 30; ++y) {
    if (!expected.empty()) expected += ' ';
    expected += std::to_string(y);
  }
  EXPECT_EQ(RowsWritten(before, Glass()), expected);
}

// Rows 10 and 12 full, row 11 not: the collapse runs from the top down.
TEST_F(RowClearing, TwoSeparatedRowsCollapseFromTheTop) {
  // Each row above gets its own colour, so its destination can be read. Both cleared rows lie
  // below it, so old row y ends at y + 2; row 11 has only row 12 cleared below it and moves one
  // down.
  for (int y = 0; y < 10; ++y) Glass().SetCell(5, y, GlassCell{static_cast<uint32_t>(0x100 + y), 0, 0});
  Row(10);
  Glass().SetCell(7, 11, GlassCell{0x111, 4, 0});
  Row(12);
  Glass().SetCell(7, 13, GlassCell{0x113, 2, 0});

  ClearFullRows();

  EXPECT_EQ(Glass().Score, 300);
  EXPECT_EQ(Glass().Lines, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 80; ++x) ASSERT_EQ(ColourAt(x, y), 0u) << x << "," << y;
  }
  for (int y = 0; y < 10; ++y) EXPECT_EQ(ColourAt(5, y + 2), static_cast<uint32_t>(0x100 + y)) << "old row " << y;
  EXPECT_EQ(Glass().GetCell(7, 12), (GlassCell{0x111, 4, 0})) << "old row 11 keeps all three words";
  EXPECT_EQ(Glass().GetCell(7, 13), (GlassCell{0x113, 2, 0})) << "below the cleared rows nothing moves";
  EXPECT_EQ(ColourAt(0, 12), 0u);
}

TEST_F(RowClearing, MovedCellsKeepStyleAndOffset) {
  Glass().SetCell(3, 40, GlassCell{0x77, 4, 6});
  Row(41);
  ClearFullRows();
  EXPECT_EQ(Glass().GetCell(3, 41), (GlassCell{0x77, 4, 6}));
}

// Three draws are thrown away, then the burst takes three per particle (at most 400).
TEST_F(RowClearing, DrawsFromTheSharedSequence) {
  struct Case {
    int fullRows;
    int particles;
  };
  // Each cleared cell gives a particle up to the limit: six rows have 480 cells but still 400
  // particles. One row therefore takes 3 + 3 * 80 = 243 draws, five or six rows take 1,203.
  for (const Case c : {Case{1, 80}, Case{5, 400}, Case{6, 400}}) {
    SCOPED_TRACE(c.fullRows);
    Glass().Reset();
    for (int i = 0; i < c.fullRows; ++i) Row(49 - i);
    Random::Seed(99);
    for (int i = 0; i < 3 + 3 * c.particles; ++i) static_cast<void>(Random::Next());
    const uint32_t expected = Random::State();
    Random::Seed(99);
    ClearFullRows();
    EXPECT_EQ(Random::State(), expected);
  }
}

TEST_F(RowClearing, ACellOfColourOneCountsAsOccupied) {
  // GetCell gives colour 1 for walls too, but stored in the grid it must still help to fill a row.
  for (int x = 0; x < 80; ++x) Glass().SetCell(x, 20, GlassCell{1, 0, 0});
  ClearFullRows();
  EXPECT_EQ(Glass().Lines, 1);
}

}  // namespace
