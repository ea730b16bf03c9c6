#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/Game.h"
#include "headless/HeadlessHost.h"
#include "records/Records.h"
#include "replay/GameLayer.h"
#include "testing/TempDirectory.h"

namespace {

using Log = std::vector<std::string>;

// A layer that hands everything on and notes what it was asked, and when.
class NotingLayer final : public GameLayer {
 public:
  explicit NotingLayer(Log& log) : log_(log) {}

  GameHost& WrapHost(GameHost& host) override { return Noted("host", host); }
  GameInput& WrapInput(GameInput& game) override { return Noted("input", game); }
  PictureSource& WrapPictures(PictureSource& pictures) override { return Noted("pictures", pictures); }
  PlayerPrompts& WrapPrompts(PlayerPrompts& prompts) override { return Noted("prompts", prompts); }
  void Paint(const std::function<void()>& paint) override {
    log_.push_back("paint");
    paint();
  }
  void Seeded(uint32_t seed) override { log_.push_back("seeded " + std::to_string(seed)); }
  void Started(const GameStart& start) override {
    log_.push_back("started " + std::to_string(start.period) + " " + std::to_string(start.clientHeight) + " " +
                   std::to_string(start.player));
  }
  void Ended(const Game& game, const CGlass& /*glass*/) override {
    log_.push_back("ended " + std::to_string(game.State().TickCount) + " records " +
                   (std::filesystem::exists(kRecordsFile) ? "there" : "none"));
  }

 private:
  template <typename T>
  T& Noted(const char* what, T& wrapped) {
    log_.push_back(std::string("wrap ") + what);
    return wrapped;
  }

  Log& log_;
};

// The wrappers in the one order, the seed after the session, the start, the
// view's two paints and one per tick; at the end the layer hears of it before
// the records table is written.
TEST(HostGame, WrapsInTheOneOrderAndEndsBeforeTheRecordsAreWritten) {
  const TempDirectory dir;
  Log log;
  NotingLayer layer(log);
  {
    HeadlessHost::Options options;
    options.seed = 77;
    options.period = 30;
    options.clientHeight = 640;
    options.drawing = false;
    options.layer = &layer;
    HeadlessHost host(options);
    std::filesystem::remove(kRecordsFile);  // the default table was saved as it was made
    host.RunUntilTimer1(3);
  }
  EXPECT_EQ(log, (Log{"wrap pictures", "wrap prompts", "wrap host", "seeded 77", "wrap input", "started 30 640 1",
                      "paint", "paint", "paint", "paint", "paint", "ended 3 records none"}));
  EXPECT_TRUE(std::filesystem::exists(kRecordsFile));
}

// Every call of the host reaches the game through the layer's input.
TEST(HostGame, TheHostsCallsReachTheGameThroughTheLayer) {
  const TempDirectory dir;
  Log log;
  NotingLayer layer(log);
  HeadlessHost::Options options;
  options.drawing = false;
  options.records = false;
  options.layer = &layer;
  HeadlessHost host(options);
  host.Input().KeyDown(VirtualKey::P);
  EXPECT_EQ(host.GetGame().State().Paused, 1);
  host.Input().KillFocus();
  EXPECT_EQ(host.GetGame().State().Paused, 1);
  EXPECT_EQ(host.Paints(), 3) << "the start's two and the focus loss's repaint";
}

}  // namespace
