/*
 * Feeds key-downs, key-ups, characters, focus loss and remote key records to the game, then checks
 * the falling figure, the held flags, the pause state and the host's log. Flags and rotation
 * change within the call itself, while sideways movement and queued records wait for a tick, so
 * several tests alternate calls with Ticks. The rotation tests first put the figure into the grid
 * with Standing, because KeyDown expects to take it out from there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "game/FigureTable.h"
#include "game/Snapshot.h"
#include "testing/RulesFixture.h"

namespace {

using Log = std::vector<std::string>;
using Matrix = std::vector<std::string>;

class Input : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    TheGame().RebuildTiles(10);
  }

  // The falling figure written into the grid at its place, as between ticks.
  void Standing(int entry, int turns, int x, int y) {
    UseFigure(FigureTable()[entry], x, y);
    // The turns come before Place: turning a figure already in the grid would leave cells of its
    // old shape behind.
    for (int i = 0; i < turns; ++i) Figure().Rotate();
    Figure().Place(Glass(), x, y);
  }

  // Whether the grid holds the figure's colour exactly under the set elements of shape at (x, y).
  [[nodiscard]] bool HoldsShape(const Matrix& shape, int x, int y) {
    for (int r = 0; r < static_cast<int>(shape.size()); ++r) {
      for (int c = 0; c < static_cast<int>(shape[r].size()); ++c) {
        // The comparison works both ways: a set element needs the figure's colour, and a clear one
        // must not have it. A blocker under a clear element passes as long as its colour differs.
        if ((shape[r][c] == '1') != (Glass().GetCell(x + c, y + r).Color == Figure().Color)) return false;
      }
    }
    return true;
  }
};

struct KickCase {
  const char* name;
  int turnsBefore;
  int x;
  std::vector<std::pair<int, int>> blockers;
  int expectedX;
  Matrix expectedShape;
  bool repainted;
};

// Entry 1 (010, 111, 000) at row 10 turns into 010, 011, 010; the blockers sit
// where only the turned shape would go.
TEST_F(Input, RotationWithWallKicks) {
  const Matrix turned{"010", "011", "010"};
  // At x = 10 the turned shape newly needs (11, 12), so a blocker there forces a kick. Moved left
  // to 9 it needs (10, 12), moved right to 11 it needs (12, 12); with all three blocked the figure
  // keeps its old shape. In the last case the turned shape has an element in column -1, and a left
  // kick would go further into the wall, so only x = 0 fits.
  const std::vector<KickCase> cases{
      {"in place", 0, 10, {}, 10, turned, true},
      {"left kick before right", 0, 10, {{11, 12}}, 9, turned, true},
      {"right kick", 0, 10, {{11, 12}, {10, 12}}, 11, turned, true},
      {"nothing fits: four turns in all", 0, 10, {{11, 12}, {10, 12}, {12, 12}}, 10, {"010", "111", "000"}, false},
      {"left wall pushes right", 1, -1, {}, 0, {"000", "111", "010"}, true},
  };
  for (const KickCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build({});
    TheGame().RebuildTiles(10);
    for (const auto& [x, y] : c.blockers) Fill(x, y);
    Standing(1, c.turnsBefore, c.x, 10);
    Host().ClearLog();
    TheGame().KeyDown(VirtualKey::Up);
    EXPECT_EQ(State().FigureX, c.expectedX);
    EXPECT_EQ(State().FigureY, 10);
    EXPECT_EQ(Rows(Figure()), c.expectedShape);
    // The grid is checked as well as the figure, because after a failed turn too the figure must
    // be written back.
    EXPECT_TRUE(HoldsShape(c.expectedShape, c.expectedX, 10));
    EXPECT_EQ(Host().Log(), c.repainted ? Log{"repaint"} : Log{});
  }
}

TEST_F(Input, OtherKeysTakeTheFigureOutOfTheGridUntilTheNextFullTick) {
  Standing(2, 0, 10, 10);
  Host().ClearLog();
  TheGame().KeyDown(0x11);  // Ctrl, say for Ctrl+S
  EXPECT_FALSE(Occupied(10, 10));
  EXPECT_TRUE(Host().Log().empty());
  Ticks(1);
  EXPECT_TRUE(Occupied(10, 10));
}

TEST_F(Input, HeldFlagsFollowKeyDownAndKeyUp) {
  TheGame().KeyDown(VirtualKey::Down);
  TheGame().KeyDown(VirtualKey::Left);
  TheGame().KeyDown(VirtualKey::Right);
  EXPECT_TRUE(State().DropHeld && State().LeftHeld && State().RightHeld);
  EXPECT_EQ(State().MoveDelay, 85);
  TheGame().KeyUp(0x41);
  EXPECT_TRUE(State().DropHeld && State().LeftHeld && State().RightHeld);
  TheGame().KeyUp(VirtualKey::Down);
  EXPECT_FALSE(State().DropHeld);
  TheGame().KeyUp(VirtualKey::Left);
  TheGame().KeyUp(VirtualKey::Right);
  EXPECT_FALSE(State().LeftHeld || State().RightHeld);
}

TEST_F(Input, PauseKeysAndFocus) {
  TheGame().KeyDown(VirtualKey::P);
  EXPECT_EQ(State().Paused, 1);
  TheGame().KeyDown(VirtualKey::Pause);
  EXPECT_EQ(State().Paused, 0);
  Host().ClearLog();
  // Focus loss sets the pause instead of toggling it as the two keys do, so a second loss can't
  // resume the game.
  TheGame().KillFocus();
  EXPECT_EQ(State().Paused, 1);
  EXPECT_EQ(Host().Log(), (Log{"repaint"}));
  TheGame().KillFocus();
  EXPECT_EQ(State().Paused, 1) << "losing the focus twice stays paused";
}

TEST_F(Input, WhilePausedKeysSetFlagsAndUpStillTurns) {
  Standing(1, 0, 10, 10);
  TheGame().KillFocus();
  TheGame().KeyDown(VirtualKey::Left);
  Ticks(5);
  EXPECT_EQ(State().FigureX, 10);
  EXPECT_EQ(Figure().SubStep, 0);
  Host().ClearLog();
  TheGame().KeyDown(VirtualKey::Up);
  EXPECT_EQ(Rows(Figure()), (Matrix{"010", "011", "010"}));
  EXPECT_EQ(Host().Log(), (Log{"repaint"}));
  // Left was never released, so its flag outlives the pause and moves the figure from 10 to 9 on
  // resuming.
  TheGame().KeyDown(VirtualKey::P);
  Ticks(1);
  EXPECT_EQ(State().FigureX, 9) << "the first running tick moves at once";
}

struct RemoteCase {
  const char* name;
  RemoteKeyMessage record;
  int paused;  // after one tick, starting paused
};

TEST_F(Input, RemoteRecordsClearThePauseFirst) {
  // Every case starts paused. The record clears the pause before its key is handled, so a key-down
  // of P toggles 0 back to 1; toggling the original 1 would have resumed the game.
  const std::vector<RemoteCase> cases{
      {"any code resumes", {0, 0, 0}, 0},
      {"key-down of P pauses again", {kWmKeyDown, VirtualKey::P, 0}, 1},
      {"key-up of P resumes", {kWmKeyUp, VirtualKey::P, 0}, 0},
      {"key-down of Pause pauses again", {kWmKeyDown, VirtualKey::Pause, 0}, 1},
  };
  for (const RemoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Build({});
    TheGame().KillFocus();
    Host().QueueKeyRecord(c.record);
    Ticks(1);
    EXPECT_EQ(State().Paused, c.paused);
  }
}

TEST_F(Input, RemoteRecordsDriveTheKeysOnePerTick) {
  UseFigure(FigureTable()[2], 10, 5);
  Host().QueueKeyRecord({kWmKeyDown, VirtualKey::Right, 0});
  Host().QueueKeyRecord({kWmKeyUp, VirtualKey::Right, 0});
  // Only the key-down is taken here, and it moves the figure within the same tick; the key-up
  // waits for the next.
  Ticks(1);
  EXPECT_TRUE(State().RightHeld);
  EXPECT_EQ(State().FigureX, 11);
  Ticks(1);
  EXPECT_FALSE(State().RightHeld);
}

TEST_F(Input, CharacterCommandsSaveAndLoadOnBothLayouts) {
  struct Case {
    unsigned code;
    const char* does;
  };
  constexpr Case kCases[] = {
      {0x53, "save"},    {0x73, "save"},    {0xDB, "save"}, {0xFB, "save"},    {0x4C, "load"},
      {0x6C, "load"},    {0xC4, "load"},    {0xE4, "load"}, {0x13, "nothing"},  // Ctrl+S types no S
      {0x50, "nothing"}, {0xDC, "nothing"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    std::filesystem::remove(kSnapshotFile);
    Glass().Reset();
    Fill(1, 1);
    TheGame().Char(c.code);
    EXPECT_EQ(std::filesystem::exists(kSnapshotFile), std::string(c.does) == "save");

    Glass().Reset();
    // An empty grid goes to disk before the cell is filled, so a load makes (2, 2) vanish while
    // saving or doing nothing keeps it.
    SaveSnapshot(Glass());
    Fill(2, 2);
    TheGame().Char(c.code);
    EXPECT_EQ(Occupied(2, 2), std::string(c.does) != "load");
  }
}

}  // namespace
