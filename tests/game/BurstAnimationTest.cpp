/*
 * Plays whole burst animations on an 80 x 50 glass and checks particle positions, frame counts,
 * the order of drawing calls and the closing rate text. Chance is steered from outside: SeedFor
 * searches for a seed whose draws give the wanted speeds, the test seeds Random with it, and
 * BurstRig::Run then makes the particles and plays to the end. Seeding must therefore come before
 * Run, while results are read afterwards from the drawing's log and frames. The last test uses the
 * real painter instead of the rig.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/BurstAnimation.h"
#include "game/Random.h"
#include "platform/WindowSurface.h"
#include "testing/LoggingDrawing.h"
#include "testing/RenderTestSupport.h"
#include "testing/SteppingClock.h"

namespace {

using Point = std::pair<int, int>;

// One animation with everything it works on. The burst is declared after the parts it is built
// from, so it is destroyed before them. With cells of 10 pixels the glass is 800 x 500, which the
// expected positions rely on.
struct BurstRig {
  explicit BurstRig(uint32_t msPerSleep = 1) : clock(msPerSleep) { glass.CellSize = 10; }

  // Marks the given rows and fills them; runs the animation with a logged collapse.
  BurstAnimation& Run(const std::vector<int>& fullRows, const std::vector<Point>& singleCells = {}) {
    std::vector<unsigned char> marks(50, 0);
    for (int row : fullRows) {
      marks[static_cast<size_t>(row)] = 1;
      for (int x = 0; x < 80; ++x) glass.SetCell(x, row, {0x00FF00, 1, 0});
    }
    // Only filled cells of a marked row become particles, so one cell here gives a test a single
    // particle to follow.
    for (auto [x, y] : singleCells) {
      marks[static_cast<size_t>(y)] = 1;
      glass.SetCell(x, y, {0x0000FF, 1, 0});
    }
    burst = std::make_unique<BurstAnimation>(glass, *drawing, window, clock);
    burst->MakeParticles(marks);
    // The collapse goes into the same log as the drawing calls, so a test can compare their order.
    burst->Run([this] {
      drawing->log.push_back("collapse");
      ++collapses;
    });
    return *burst;
  }

  [[nodiscard]] int Count(const std::string& entry) const {
    return static_cast<int>(std::count(drawing->log.begin(), drawing->log.end(), entry));
  }

  std::unique_ptr<LoggingDrawing> drawing = std::make_unique<LoggingDrawing>();
  CGlass glass{80, 50};
  WindowSurface window;
  SteppingClock clock;
  std::unique_ptr<BurstAnimation> burst;
  int collapses = 0;
};

struct Draws {
  int mod30;
  int mod20;
  int mod2;
};

// A seed after which the particles' draws come out as asked, three per particle in order.
uint32_t SeedFor(const std::vector<Draws>& particles) {
  // The search ends only at a match. About one seed in 30 * 20 * 2 = 1200 fits one particle, and
  // about one in 1.44 million fits two.
  for (uint32_t seed = 1;; ++seed) {
    uint32_t state = seed;
    // Repeats the generator's arithmetic on a local state, so searching does not disturb Random.
    auto draw = [&state] {
      state = state * 214013u + 2531011u;
      return static_cast<int>(state >> 16 & 0x7FFF);
    };
    bool fits = true;
    for (const Draws& p : particles) {
      const int a = draw();
      const int b = draw();
      const int c = draw();
      fits = fits && a % 30 == p.mod30 && b % 20 == p.mod20 && c % 2 == p.mod2;
    }
    if (fits) {
      return seed;
    }
  }
}

uint32_t SeedFor(int mod30, int mod20, int mod2) { return SeedFor({{mod30, mod20, mod2}}); }

// Six rows reach the limit inside a column: 66 columns give 396 particles, and the last 4 come
// from rows 44 to 47 of column 66.
TEST(BurstAnimation, ParticlesComeColumnByColumnFromMarkedRowsUpToFourHundred) {
  struct Case {
    std::vector<int> rows;
    int particles;
    Point last;
  };
  const std::vector<Case> cases{
      {{49}, 80, {790, 490}},
      {{45, 46, 47, 48, 49}, 400, {790, 490}},
      {{44, 45, 46, 47, 48, 49}, 400, {660, 470}},  // columns 0 to 65, then the top four of 66
  };
  for (const Case& c : cases) {
    BurstRig rig;
    Random::Seed(1);
    const uint32_t before = Random::State();
    rig.Run(c.rows);
    EXPECT_EQ(rig.burst->ParticleCount(), c.particles);
    // Frame 0 is drawn before the first step, so it still shows the starting squares.
    const std::vector<Point>& first = rig.drawing->frames.front();
    ASSERT_EQ(static_cast<int>(first.size()), c.particles);
    std::vector<Point> squares;  // each particle starts on its own cell's square
    for (int x = 0; x < 80; ++x) {
      for (int row : c.rows) {
        if (squares.size() < 400) squares.push_back({10 * x, 10 * row});
      }
    }
    EXPECT_EQ(first, squares);
    EXPECT_EQ(first.back(), c.last);
    // Three draws per particle, whatever else the animation does.
    EXPECT_EQ(Random::State(), StateAfter(before, 3 * c.particles));
  }
}

TEST(BurstAnimation, ParticlesMoveFourStepsPerFrameAndBounceOffTheSideWalls) {
  struct Case {
    const char* name;
    Point cell;
    int mod20;
    int mod2;
    std::vector<int> xByFrame;  // truncated blit positions of frames 0, 1, 2
  };
  const std::vector<Case> cases{
      {"left wall: -0.8 puts it at 1 going right", {0, 25}, 0, 1, {0, 1, 1}},
      {"right wall: 790.8 puts it at 785 going left", {79, 25}, 0, 0, {790, 785, 784}},
      {"free flight at 2.1 per step", {40, 25}, 19, 0, {400, 408, 416}},
  };
  for (const Case& c : cases) {
    BurstRig rig;
    Random::Seed(SeedFor(0, c.mod20, c.mod2));
    rig.Run({}, {c.cell});
    ASSERT_GE(rig.drawing->frames.size(), c.xByFrame.size()) << c.name;
    for (size_t f = 0; f < c.xByFrame.size(); ++f) {
      EXPECT_EQ(rig.drawing->frames[f].at(0).first, c.xByFrame[f]) << c.name << " frame " << f;
    }
  }
}

TEST(BurstAnimation, ParticleMovesWithTheVelocityFromBeforeEachStep) {
  BurstRig rig;
  Random::Seed(SeedFor(29, 5, 0));  // 3.0 upwards, slowing by 0.02 per step
  rig.Run({}, {{40, 25}});
  // Frame 5 tells the two orders apart: after 20 steps the rise is 60 - 0.02 * 190 = 56.2, giving
  // 193.8 and a drawn 193. Slowing before each step would give 194.2.
  const std::vector<int> expected{250, 238, 226, 215, 204, 193, 183};
  for (size_t f = 0; f < expected.size(); ++f) {
    EXPECT_EQ(rig.drawing->frames[f].at(0).second, expected[f]) << "frame " << f;
  }
}

// Frame n is drawn after 4n steps. Step 51 falls among the four that follow the drawing of frame
// 12, so frames 0 to 11 are shown and frame 12 is drawn but never finished.
TEST(BurstAnimation, AnimationEndsInTheFrameWhereTheLastParticleIsOut) {
  struct Case {
    Point cell;
    int mod30;
    int framesShown;
  };
  // Row 49 going up at 0.1 is out after 51 steps; row 0 at 3.0 after 422.
  const std::vector<Case> cases{{{10, 49}, 0, 12}, {{10, 0}, 29, 105}};
  for (const Case& c : cases) {
    BurstRig rig;
    Random::Seed(SeedFor(c.mod30, 5, 0));
    rig.Run({}, {c.cell});
    EXPECT_EQ(rig.burst->FramesShown(), c.framesShown);
    EXPECT_EQ(rig.Count("finish"), c.framesShown);
    EXPECT_EQ(static_cast<int>(rig.drawing->frames.size()), c.framesShown + 1) << "the last frame is unshown";
    EXPECT_EQ(rig.clock.sleeps, std::vector<int>(static_cast<size_t>(c.framesShown), 1));
    EXPECT_EQ(rig.collapses, 1);
  }
}

TEST(BurstAnimation, ParticlesOutBelowTheFloorAreStillDrawnUntilTheLastOneLeaves) {
  BurstRig rig;
  // Column 10 first: row 49 slowly upwards, out in frame 12; then row 0 at 3.0, out in frame 105.
  Random::Seed(SeedFor({{0, 5, 0}, {29, 5, 0}}));
  rig.Run({}, {{10, 49}, {20, 0}});
  EXPECT_EQ(rig.burst->FramesShown(), 105) << "the out count is taken afresh every frame";
  for (size_t f = 0; f < rig.drawing->frames.size(); ++f) {
    ASSERT_EQ(rig.drawing->frames[f].size(), 2u) << "frame " << f;
  }
  EXPECT_GT(rig.drawing->frames.back()[0].second, 510) << "the first particle is drawn far below the floor";
}

TEST(BurstAnimation, CollapseRunsWhenFrameThirtyBeginsAndTheFieldIsKeptAgain) {
  BurstRig rig;
  Random::Seed(SeedFor(29, 5, 0));
  rig.Run({}, {{10, 0}});
  const std::vector<std::string>& log = rig.drawing->log;
  const auto collapse = std::find(log.begin(), log.end(), "collapse");
  ASSERT_NE(collapse, log.end());
  EXPECT_EQ(std::count(log.begin(), collapse, "finish"), 30);
  // The collapse changes the field, so the background saved at the start is stale and must be
  // drawn and saved anew before particles go over it.
  EXPECT_EQ(std::vector<std::string>(collapse, collapse + 4),
            (std::vector<std::string>{"collapse", "field", "save", "restore"}));
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
            (std::vector<std::string>{"field", "save", "restore"}));
}

// With only 12 frames the animation never reaches frame 30, so the collapse has to happen after
// the loop.
TEST(BurstAnimation, ShortAnimationCollapsesAtItsEndBeforeTheRateText) {
  BurstRig rig(4);
  Random::Seed(SeedFor(0, 5, 0));
  rig.glass.PlayTime = 10.0;
  rig.Run({}, {{10, 49}});
  const std::vector<std::string>& log = rig.drawing->log;
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"restore", "collapse", "rate 250"}));  // 12 frames in 48 ms
  EXPECT_DOUBLE_EQ(rig.glass.PlayTime, 10.048);
}

// 255 frames are 1020 steps, which bring the particle to about 7334, still above the floor at 50 *
// 200 = 10000. Only the frame limit can end this run.
TEST(BurstAnimation, FrameCountStopsAtTwoHundredFiftyFive) {
  BurstRig rig;
  rig.glass.CellSize = 200;  // the floor is too far for a particle from row 0 to reach in time
  Random::Seed(SeedFor(29, 5, 0));
  rig.Run({}, {{10, 0}});
  EXPECT_EQ(rig.burst->FramesShown(), 255);
  EXPECT_EQ(rig.Count("finish"), 255);
  EXPECT_EQ(rig.clock.sleeps.size(), 255u);
  EXPECT_EQ(rig.collapses, 1);
  EXPECT_EQ(rig.drawing->log.back(), "rate 1000");
}

// The one-millisecond minimum serves the rate alone, 12 * 1000 / 1; the play time still grows by
// the measured 0.
TEST(BurstAnimation, AnimationUnderOneMillisecondIsRatedAsIfItTookOne) {
  BurstRig rig(0);
  Random::Seed(SeedFor(0, 5, 0));
  rig.Run({}, {{10, 49}});
  EXPECT_EQ(rig.drawing->log.back(), "rate 12000");
  EXPECT_DOUBLE_EQ(rig.glass.PlayTime, 0.0);
}

// The first frame is prepared before the count of particles ends the loop, hence the field calls
// without a finish or a rate text.
TEST(BurstAnimation, NoParticlesShowNothingAndStillCollapse) {
  BurstRig rig;
  rig.Run({});
  EXPECT_EQ(rig.burst->FramesShown(), 0);
  EXPECT_EQ(rig.collapses, 1);
  EXPECT_EQ(rig.drawing->log, (std::vector<std::string>{"field", "save", "restore", "collapse"}));
}

TEST(BurstAnimation, EveryFrameOfTheRealPainterIsOnTheScreenBeforeTheAnimationSleeps) {
  ScopedWorkDir dir;
  NullTextPainter text;
  NoPictures pictures;
  PaintedGlass painted(text, true, pictures);
  SteppingClock clock(2);
  int framesOnScreen = 0;
  // Runs inside each sleep, so a frame that had not reached the window by then would go uncounted.
  clock.onSleep = [&] { framesOnScreen += painted.window.ScreenShowsSurface() ? 1 : 0; };
  for (int x = 0; x < 80; ++x) painted.glass.SetCell(x, 49, {0x00FFFF, 0, 0});
  std::vector<unsigned char> marks(50, 0);
  marks[49] = 1;
  BurstAnimation burst(painted.glass, *painted.painter, painted.window, clock);
  burst.MakeParticles(marks);
  // Empties the row once the particles exist; they must fly without their cells.
  for (int x = 0; x < 80; ++x) painted.glass.SetCell(x, 49, {});
  burst.Run([] {});
  EXPECT_GT(burst.FramesShown(), 0);
  EXPECT_EQ(framesOnScreen, burst.FramesShown());
  EXPECT_TRUE(painted.window.ScreenShowsSurface()) << "and the rate text after the last";
}

}  // namespace
