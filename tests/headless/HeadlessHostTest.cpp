#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/FigureTable.h"
#include "game/Random.h"
#include "records/Records.h"
#include "testing/RulesFixture.h"

namespace {

// The host with its records table, in a fresh directory without "records.dat".
class HostContract : public ::testing::Test {
 protected:
  void Build(HeadlessHost::Options options) {
    host_.reset();
    options.drawing = false;
    host_ = std::make_unique<HeadlessHost>(std::move(options));
  }

  // Ends the game at the next tick: every figure entering column 0 at row 5 is blocked.
  void EndGameWithScore(int score) {
    CGlass& glass = host_->Glass();
    for (int y = 5; y < 50; ++y) {
      for (int x = 0; x < 4; ++x) glass.SetCell(x, y, GlassCell{0x123456, 0, 0});
    }
    glass.Score = score;
    host_->Figure().Erase(glass, 0, 0);
    host_->Figure() = CFigure(FigureTable()[2]);
    host_->Figure().Color = 0xABCDEF;
    host_->GetGame().State().FigureY = 3;
    host_->GetGame().KeyDown(VirtualKey::Down);
    host_->GetGame().Tick(1);
    ASSERT_EQ(host_->GetGame().GamesOver(), 1);
  }

  TempDirectory dir_;
  std::unique_ptr<HeadlessHost> host_;
};

// Records table, first figure, glass, the figure's colour, then the seed; then two paints.
TEST_F(HostContract, StartUpTakesTheViewsDrawsInOrderThenSeeds) {
  uint32_t expectedColor = 0;
  {
    TempDirectory elsewhere;
    Random::Seed(Random::kInitialState);
    const CRecords defaults;  // the default table draws its names
    expectedColor = FirstFigureColor();
  }
  HeadlessHost::Options options;
  options.seed = 4242;
  Build(options);
  EXPECT_EQ(host_->Figure().Color, expectedColor);
  EXPECT_EQ(Random::State(), 4242u);
  EXPECT_EQ(host_->Paints(), 2);
  EXPECT_EQ(host_->Log(), (std::vector<std::string>{"repaint erase", "repaint erase"}));
}

// The client height is the option's until the first fit (the end of the first full tick),
// the glass's pixel height after: 350 is the glass at its first cell size of 7, which then stays.
TEST_F(HostContract, ClientHeightIsTheOptionsUntilTheFirstFit) {
  struct Case {
    int clientHeight;
    std::vector<int> cellSizes;  // after each tick
    int fittedHeight;
  };
  const std::vector<Case> cases{{350, {7, 7, 7}, 350}, {1000, {10, 10, 10}, 500}, {0, {10, 10, 10}, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientHeight);
    HeadlessHost::Options options;
    options.clientHeight = c.clientHeight;
    options.records = false;
    Build(options);
    EXPECT_EQ(host_->ClientHeight(), c.clientHeight);
    std::vector<int> sizes;
    for (std::size_t i = 0; i < c.cellSizes.size(); ++i) {
      host_->GetGame().Tick(1);
      sizes.push_back(host_->Glass().CellSize);
    }
    EXPECT_EQ(sizes, c.cellSizes);
    EXPECT_EQ(host_->ClientHeight(), c.fittedHeight);
  }
}

// The prompt answers at once with what the name box would hold: at most 14 characters.
TEST_F(HostContract, RecordPromptAnswersTheNameAsTheBoxWouldTakeIt) {
  struct Case {
    std::string name;
    int score;
    std::string recorded;  // the top entry's name afterwards
  };
  const std::vector<Case> cases{
      {"Vera", 5000, "Vera"},
      {"ABCDEFGHIJKLMNOPQRST", 5000, "ABCDEFGHIJKLMN"},
      {"", 5000, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host_.reset();  // its table is saved on the way out
    std::filesystem::remove(kRecordsFile);
    HeadlessHost::Options options;
    options.name = c.name;
    Build(options);
    EndGameWithScore(c.score);
    ASSERT_NE(host_->Records(), nullptr);
    EXPECT_EQ(host_->Records()->Entry(0).Score, static_cast<uint32_t>(c.score));
    EXPECT_EQ(host_->Records()->NameOf(0), c.recorded);
  }
}

// A prompt open for a while gets the timer messages that fall due meanwhile:
// first timer 1, left due since the game over's wait (from 25 ms to 1000 ms),
// as it opens at 1000 ms, then every expiry up to its close. Each is counted
// by the tick, which ends at once; afterwards the timers go on from the close.
TEST_F(HostContract, APromptOpenForAWhileGetsTheTimerMessagesThatFallDue) {
  struct Case {
    int period;
    int promptOpen;
    int64_t timer1;  // delivered while the prompt is open
    int timer2;
    uint64_t next;  // the next expiry after it closed
  };
  const std::vector<Case> cases{
      {25, 0, 0, 0, 1000},         // answers at once: timer 1 waits for the tick's end
      {25, 10, 1, 0, 1025},        // only the one left due
      {25, 2000, 81, 0, 3025},     // 1000, then 1025 to 3000
      {40, 9000, 226, 1, 10'040},  // 1000 to 10,000 at 40 ms, and timer 2 at 10,000 after timer 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.period << " ms, open " << c.promptOpen << " ms");
    HeadlessHost::Options options;
    options.period = c.period;
    options.promptOpen = c.promptOpen;
    options.name = "Vera";
    Build(options);
    EndGameWithScore(5000);
    const GameState& state = host_->GetGame().State();
    EXPECT_EQ(host_->Timer1Delivered(), c.timer1);
    EXPECT_EQ(state.TickCount, 1 + c.timer1 + c.timer2);
    EXPECT_EQ(host_->Now(), 1000u + static_cast<uint64_t>(c.promptOpen));
    EXPECT_EQ(host_->Records()->NameOf(0), "Vera");
    EXPECT_EQ(host_->Glass().Score, 0) << "the game over went on after the prompt";
    ASSERT_EQ(host_->DeliverNextTimer(), 1);
    EXPECT_EQ(host_->Now(), c.next);
    host_.reset();
    std::filesystem::remove(kRecordsFile);
  }
}

}  // namespace
