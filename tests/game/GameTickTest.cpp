/*
 * Drives the game tick by tick on a headless host and checks falling, sideways moves, dropping,
 * locking, level, play time, pausing and game over, then the host's timer clock and the timer
 * period by level. A test places a figure and blockers, sends keys, runs ticks and reads the
 * glass, the state and the host's log. Build starts a fresh game, so whatever was set up before
 * it, the cell size included, has to be set again.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "game/FigureTable.h"
#include "game/TimerPeriod.h"
#include "testing/RulesFixture.h"

namespace {

using Log = std::vector<std::string>;

// Fixes the cell size at 10 pixels, so an undisturbed figure needs ten ticks to fall one row; the
// tick counts in these tests depend on that.
class GameTick : public RulesFixture {
 protected:
  void SetUp() override {
    RulesFixture::SetUp();
    TheGame().RebuildTiles(10);
  }
  // Puts the 2 x 2 figure with its top left cell at (x, y). It looks the same however it is
  // turned, which keeps the occupied cells easy to predict.
  void Square(int x, int y) { UseFigure(FigureTable()[2], x, y); }
};

TEST_F(GameTick, FigureFallsPixelByPixelAndLocksSnappedToItsRow) {
  Square(10, 46);
  Ticks(1);
  EXPECT_EQ(Glass().GetCell(10, 46), (GlassCell{0xABCDEF, 0, 1})) << "drawn one pixel below its row";
  Ticks(8);
  EXPECT_EQ(Glass().GetCell(11, 47).OffsetY, 9);
  Ticks(1);
  EXPECT_EQ(State().FigureY, 47);
  EXPECT_EQ(Figure().SubStep, 0);
  EXPECT_EQ(Glass().GetCell(10, 47).OffsetY, 0);
  EXPECT_FALSE(Occupied(10, 46));
  // Five more ticks leave the square between rows, so the lock has an offset to remove.
  Ticks(5);
  ASSERT_EQ(Figure().SubStep, 5);

  Fill(10, 49);  // the row below is blocked now: the next tick locks with SubStep above 0
  Ticks(1);
  for (const auto& [x, y] : {std::pair{10, 47}, {11, 47}, {10, 48}, {11, 48}}) {
    EXPECT_EQ(Glass().GetCell(x, y), (GlassCell{0xABCDEF, 0, 0})) << x << "," << y;
  }
  EXPECT_EQ(State().FigureY, 5) << "the next figure enters at row 5 in the same column";
  EXPECT_EQ(State().FigureX, 10);
  EXPECT_EQ(Figure().SubStep, 0);
  EXPECT_NE(Figure().Color, 0xABCDEFu);
}

// A second Build drops the size set in SetUp and shows the one a new game starts with.
TEST_F(GameTick, FirstTickRefitsTheCellSize) {
  Build({});
  ASSERT_EQ(Glass().CellSize, 7);
  Ticks(1);
  EXPECT_EQ(Glass().CellSize, 10);
}

// Key-down makes the next tick move; then every third tick while held.
TEST_F(GameTick, SidewaysPacing) {
  struct Case {
    const char* name;
    std::vector<uint32_t> keys;
    std::vector<int> columns;  // FigureX after each tick
  };
  const std::vector<Case> cases{
      {"right", {VirtualKey::Right}, {11, 11, 11, 12, 12, 12, 13}},
      {"left", {VirtualKey::Left}, {9, 9, 9, 8, 8, 8, 7}},
      {"both move right", {VirtualKey::Left, VirtualKey::Right}, {11, 11, 11, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build({});
    TheGame().RebuildTiles(10);
    Square(10, 5);
    for (const uint32_t key : c.keys) TheGame().KeyDown(key);
    std::vector<int> columns;
    for (std::size_t i = 0; i < c.columns.size(); ++i) {
      Ticks(1);
      columns.push_back(State().FigureX);
    }
    EXPECT_EQ(columns, c.columns);
  }
}

// The log tells which way a tick went: a move gives a single plain repaint, a full tick an erasing
// repaint and a fit. The figure still falls its pixel in a tick that moves it.
TEST_F(GameTick, AMoveEndsTheTickAfterOneRepaintAndARepeatedKeyMovesAtOnce) {
  Square(10, 5);
  TheGame().KeyDown(VirtualKey::Right);
  Host().ClearLog();
  Ticks(1);
  EXPECT_EQ(Host().Log(), (Log{"repaint"}));
  EXPECT_EQ(Figure().SubStep, 1);
  EXPECT_EQ(Glass().GetCell(11, 5).OffsetY, 1);
  Ticks(1);
  // Tick 3 would not move a key that is merely held, since its next turn is tick 4; the repeated
  // key-down brings the move forward.
  TheGame().KeyDown(VirtualKey::Right);  // the keyboard's repeat
  Ticks(1);
  EXPECT_EQ(State().FigureX, 12);
  TheGame().KeyUp(VirtualKey::Right);
  Ticks(6);
  EXPECT_EQ(State().FigureX, 12);
}

// A move must fit both the figure's row and the one below. Going right from column 10, the square
// would cover columns 11 and 12 in rows 20 and 21, which are free, but one row lower it would hit
// the blocker at (12, 22).
TEST_F(GameTick, SidewaysMoveIsRefusedWhereTheRowBelowIsBlocked) {
  struct Case {
    const char* name;
    int x;
    uint32_t key;
    int blockerX;
    int blockerY;
  };
  const std::vector<Case> cases{
      {"fits its own row, not the one below", 10, VirtualKey::Right, 12, 22},
      {"right wall", 78, VirtualKey::Right, -1, -1},
      {"left wall", 0, VirtualKey::Left, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build({});
    TheGame().RebuildTiles(10);
    // A negative blocker column means the case needs none, as the wall itself refuses the move.
    if (c.blockerX >= 0) Fill(c.blockerX, c.blockerY);
    Square(c.x, 20);
    TheGame().KeyDown(c.key);
    Host().ClearLog();
    Ticks(1);
    EXPECT_EQ(State().FigureX, c.x);
    EXPECT_EQ(Host().Log(), (Log{"repaint erase", "fit"})) << "a full tick instead";
  }
}

// Seven ticks bring the square from row 40 to 47. The eighth takes it to row 48, where it rests on
// the floor, and locks it in the same tick.
TEST_F(GameTick, DropAdvancesARowPerTickAndIsOffAfterTheLock) {
  Square(10, 40);
  TheGame().KeyDown(VirtualKey::Down);
  Ticks(7);
  EXPECT_EQ(State().FigureY, 47);
  EXPECT_TRUE(State().DropHeld);
  Ticks(1);
  EXPECT_TRUE(Occupied(10, 49));
  EXPECT_TRUE(Occupied(11, 48));
  EXPECT_EQ(State().FigureY, 5);
  EXPECT_FALSE(State().DropHeld);
  Ticks(1);
  EXPECT_EQ(State().FigureY, 5) << "back to falling pixel by pixel";
}

// Only allLevel 1 derives the level from the score, as score / 2000 + 1: 1999 gives 1, 2000 gives
// 2, and 9000 gives 5 although levelNumber is 9. With 0 or 2 the level stays at levelNumber.
TEST_F(GameTick, LevelRule) {
  struct Case {
    int allLevel;
    int levelNumber;
    int score;
    int level;
  };
  constexpr Case kCases[] = {
      {1, 1, 0, 1}, {1, 1, 1999, 1}, {1, 1, 2000, 2}, {1, 9, 9000, 5}, {0, 0, 5000, 0}, {0, 7, 100, 7}, {2, 3, 8000, 3},
  };
  for (const Case& c : kCases) {
    HeadlessHost::Options options;
    options.allLevel = c.allLevel;
    options.levelNumber = c.levelNumber;
    Build(options);
    Glass().Score = c.score;
    Ticks(1);
    EXPECT_EQ(Glass().Level, c.level) << c.allLevel << " " << c.levelNumber << " " << c.score;
  }
}

TEST_F(GameTick, PlayTimeCountsASecondEvery42RunningTicks) {
  Square(10, 5);
  for (int i = 0; i < 83; ++i) {
    // Keys make some ticks end early at a move; those must count towards the play time too.
    if (i % 10 == 0) TheGame().KeyDown(i % 20 == 0 ? VirtualKey::Right : VirtualKey::Left);
    Ticks(1);
    if (i == 30) {
      TheGame().KeyDown(VirtualKey::Pause);
      Ticks(20);  // paused ticks do not count
      TheGame().KeyDown(VirtualKey::Pause);
    }
  }
  // 83 running ticks hold one full 42. Were the 20 paused ticks counted as well, 103 would already
  // give 2.0.
  EXPECT_EQ(Glass().PlayTime, 1.0);
  Ticks(1);
  EXPECT_EQ(Glass().PlayTime, 2.0);
}

// Ticks that end early still count themselves, and nothing else happens.
TEST_F(GameTick, EarlyExits) {
  struct Case {
    const char* name;
    int timerId;
    bool busy;
    bool paused;
  };
  constexpr Case kCases[] = {
      {"timer 2", 2, false, false}, {"game over running", 1, true, false}, {"paused", 1, false, true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Build({});
    Square(10, 5);
    // An ordinary tick first, so that TickCount and SubStep are both 1 and the next tick can be
    // seen to raise only the former.
    Ticks(1);
    State().GameOverBusy = c.busy;
    State().Paused = c.paused ? 1 : 0;
    const GlassCell before = Glass().GetCell(10, 5);
    Host().ClearLog();
    TheGame().Tick(c.timerId);
    EXPECT_EQ(State().TickCount, 2);
    EXPECT_EQ(Glass().GetCell(10, 5), before);
    EXPECT_EQ(Figure().SubStep, 1);
    EXPECT_TRUE(Host().Log().empty());
  }
}

TEST_F(GameTick, StartupFitOnThe18thTickPastTheEarlyExitsEvenWhilePaused) {
  TheGame().KillFocus();
  int fits = 0;
  for (int i = 1; i <= 30; ++i) {
    // Timer 2 must not advance the countdown; if it did, the fit would come at the ninth round.
    TheGame().Tick(2);
    Host().ClearLog();
    TheGame().Tick(1);
    const bool fitted = !Host().Log().empty() && Host().Log().back() == "fit";
    EXPECT_EQ(fitted, i == 18) << "tick " << i;
    fits += fitted ? 1 : 0;
  }
  EXPECT_EQ(fits, 1);
  // The countdown rests at -1 after the fit, so it does not fire again.
  EXPECT_EQ(State().StartupFitCountdown, -1);
}

TEST_F(GameTick, BackgroundChangesWhenTheScoreMovesMoreThan1000) {
  struct Case {
    int last;
    int score;
    int after;
  };
  // The difference counts in both directions and must exceed 1000: exactly 1000 changes nothing,
  // 1500 down to 0 does, and 1500 to 600 is only 900.
  constexpr Case kCases[] = {{0, 1000, 0}, {0, 1001, 1001}, {1500, 0, 0}, {1500, 600, 1500}};
  for (const Case& c : kCases) {
    Build({});
    State().BackgroundScore = c.last;
    Glass().Score = c.score;
    Ticks(1);
    EXPECT_EQ(State().BackgroundScore, c.after) << c.last << " -> " << c.score;
  }
}

TEST_F(GameTick, GameOverSequence) {
  // Four filled columns from row 5 down block the entry row for every shape, as no matrix is wider
  // than four. The rows are far from full, so none is cleared.
  for (int y = 5; y < 50; ++y) {
    for (int x = 0; x < 4; ++x) Fill(x, y);
  }
  Glass().Score = 777;
  // The square rests on the pile at once, so the first tick locks it and brings in the next figure
  // at column 0, where it cannot fit.
  Square(0, 3);
  TheGame().KeyDown(VirtualKey::Down);
  Host().ClearLog();
  const uint64_t start = Host().Now();
  Ticks(1);

  EXPECT_EQ(Host().Log(), (Log{"acquire", "release",  // row clearing, nothing full
                               "acquire", "release",  // the frame with the figure that did not fit
                               "sound EXORCISM.wav", "sleep 1000", "offer", "repaint erase", "repaint erase", "fit"}));
  EXPECT_EQ(TheGame().GamesOver(), 1);
  EXPECT_EQ(Host().Now() - start, 1000u);
  EXPECT_FALSE(State().GameOverBusy);
  EXPECT_FALSE(State().DropHeld);
  EXPECT_EQ(Glass().Score, 0);
  EXPECT_EQ(State().BackgroundScore, 0);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 80; ++x) ASSERT_FALSE(Occupied(x, y)) << x << "," << y;
  }
  // The figure that did not fit goes on falling in the emptied glass.
  EXPECT_EQ(State().FigureY, 5);
  Ticks(1);
  EXPECT_EQ(State().FigureY, 5);
  EXPECT_EQ(Figure().SubStep, 1);
}

TEST_F(GameTick, SpawnAtTheRightWallEndsTheGameWhenTheSquareComes) {
  // Seed 12345: 7584 % 100 = 84 gives the square, whose second column is in the wall.
  HeadlessHost::Options options;
  options.seed = 12345;
  Build(options);
  TheGame().RebuildTiles(10);
  // A single cell on the floor of the last column locks in the next tick, so the new figure enters
  // at column 79 and its shape comes from the first draw after seeding.
  UseFigure(FigureTable()[6], 79, 49);
  Ticks(1);
  EXPECT_EQ(TheGame().GamesOver(), 1);
  EXPECT_EQ(Figure().Width(), 2);
}

TEST_F(GameTick, TitleNamesThePlayer) {
  Ticks(1);
  EXPECT_EQ(Host().Title(), "PLAYER-1");
}

// The host's virtual clock: expiries at multiples of the period, one delivery after a block.
TEST_F(GameTick, HostClockDeliversMissedTimersOnce) {
  HeadlessHost::Options options;
  options.period = 30;
  Build(options);
  std::vector<std::pair<int, uint64_t>> deliveries;
  // The time is read after the delivery, because delivering moves the clock to the expiry if that
  // is still ahead.
  auto deliver = [&] {
    const int id = Host().DeliverNextTimer();
    deliveries.emplace_back(id, Host().Now());
  };
  deliver();
  deliver();
  EXPECT_EQ(deliveries, (std::vector<std::pair<int, uint64_t>>{{1, 30}, {1, 60}}));

  deliveries.clear();
  // The clock stands at 1060 after the block. The missed expiries collapse into one immediate
  // delivery, and the next comes at 1080, a multiple of 30 again, not 30 ms after the late one.
  Host().Sleep(1000);  // a block: expiries 90 to 1050 are missed
  deliver();
  deliver();
  EXPECT_EQ(deliveries, (std::vector<std::pair<int, uint64_t>>{{1, 1060}, {1, 1080}}));

  // The argument is the total number of timer 1 ticks: 4 were delivered above, and 297 more lead
  // from 1080 to 9990.
  Host().RunUntilTimer1(301);  // up to 9990
  deliveries.clear();
  Host().Sleep(100);  // timer 2 missed at 10000, timer 1 at 10020: both once, in that order
  deliver();
  deliver();
  deliver();
  EXPECT_EQ(deliveries, (std::vector<std::pair<int, uint64_t>>{{2, 10090}, {1, 10090}, {1, 10110}}));

  Build({});
  Host().RunUntilTimer1(400);  // 10,000 ms: timer 1 first at an equal time
  EXPECT_EQ(Host().Now(), 10000u);
  EXPECT_EQ(Host().DeliverNextTimer(), 2);
  EXPECT_EQ(Host().Now(), 10000u);
  // Timer 2's tick counts as well: 400 + 1.
  EXPECT_EQ(State().TickCount, 401);
}

// The period is 41 - 4 * level with a minimum of 1: level 9 gives 5 and level 11 would give -3.
// The extreme levels check that the result is limited to the int range instead of wrapping round.
TEST(TimerPeriod, FollowsTheLevelAndNeverDropsBelowOneMs) {
  const std::pair<int, int> cases[] = {{0, 41},  {1, 37},      {5, 21},           {9, 5}, {10, 1}, {11, 1},
                                       {-1, 45}, {INT_MAX, 1}, {INT_MIN, INT_MAX}};
  for (const auto& [level, period] : cases) EXPECT_EQ(TimerPeriodFor(level), period) << "level " << level;
}

}  // namespace
