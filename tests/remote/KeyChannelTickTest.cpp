/*
 * Runs a headless game whose key source polls a real KeyChannel, and checks what the game state
 * shows after each tick. A test sends records to the channel's name, calls Tick, then reads the
 * pause and held-key flags or the figure's position. The host's key source reads the fixture's
 * channel through a captured pointer, so the channel has to outlive the host. Timer 1 drives the
 * ordinary ticks, which take one message each; the first one is spent in StartGame.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/Figure.h"
#include "game/Game.h"
#include "headless/HeadlessHost.h"
#include "platform/MessageChannel.h"
#include "remote/KeyChannel.h"
#include "remote/KeyRecordCodec.h"
#include "testing/ChannelTestSupport.h"
#include "testing/TempDirectory.h"

namespace {

// A headless game fed by a real key channel, in a directory of its own (the
// tick saves its snapshot in the current directory).
class KeyChannelTickTest : public ::testing::Test {
 protected:
  void SetUp() override { StartGame(); }
  void TearDown() override { StopGame(); }

  void StartGame() {
    const std::string unique = UniqueChannelName("tick");
    setenv(KeyChannel::kBaseNameVariable, (unique + "-").c_str(), 1);
    channel_ = std::make_unique<KeyChannel>();
    channel_->Open();
    ASSERT_EQ(channel_->PlayerNumber(), 1);

    // The directory must be in place before the first tick below, because ticks load and save the
    // snapshot in the current directory.
    directory_.emplace("vordex-tick");

    // The lambda captures this and looks up channel_ at each call, so it follows the member and
    // not one particular channel object.
    host_ = MakeHost([this] { return channel_->Poll(); });
    game().Tick(1);  // the first tick loads the snapshot; from here on ticks are ordinary
  }
  // The host goes first because its key source dereferences channel_; resetting the channel
  // earlier would leave that lambda with a null pointer. The directory goes after the hosts that
  // tick in it. Calling this twice does no harm, since resetting an empty member does nothing.
  void StopGame() {
    host_.reset();
    twin_.reset();
    channel_.reset();
    directory_.reset();
    unsetenv(KeyChannel::kBaseNameVariable);
  }

  static std::unique_ptr<HeadlessHost> MakeHost(std::function<std::optional<RemoteKeyMessage>()> keys) {
    HeadlessHost::Options options;
    // The fixed seed gives two hosts built here the same random sequence, which the comparison of
    // the keyboard and channel games relies on.
    options.seed = 7;
    options.drawing = false;
    options.records = false;
    options.keySource = std::move(keys);
    return std::make_unique<HeadlessHost>(std::move(options));
  }

  void Send(const RemoteKeyMessage& message) {
    ASSERT_EQ(SendMessage(KeyChannel::NameFor(1).value(), EncodeKeyRecord(message)), SendResult::Sent);
  }
  void SendLength(std::size_t length) {
    ASSERT_EQ(SendMessage(KeyChannel::NameFor(1).value(), Bytes(length, 0x01)), SendResult::Sent);
  }

  // Gives write access to the game, which a test needs to set a state flag by hand; state() is the
  // read-only view for checks.
  Game& game() { return host_->GetGame(); }
  const GameState& state() { return game().State(); }

  std::unique_ptr<KeyChannel> channel_;
  std::unique_ptr<HeadlessHost> host_;
  std::unique_ptr<HeadlessHost> twin_;
  std::optional<TempDirectory> directory_;
};

TEST_F(KeyChannelTickTest, EachRecordActsOnTheTickThatTakesIt) {
  struct Case {
    const char* what;
    bool pausedBefore;                      // paused the way a player does it: the view lost the focus
    std::vector<RemoteKeyMessage> records;  // one tick each
    int paused;
    bool left;
    bool right;
    bool drop;
  };
  // The columns after the records are the expected Paused, LeftHeld, RightHeld and DropHeld. Any
  // record ends a pause, even one with no key in it, but the down message of either pause key
  // leaves the game paused whether it ran before or not. A left key that ends a pause also counts
  // as held.
  const std::vector<Case> cases = {
      {"left down", false, {{256, 0x25, 0}}, 0, true, false, false},
      {"left down, then up", false, {{256, 0x25, 0}, {257, 0x25, 0}}, 0, false, false, false},
      {"right down", false, {{256, 0x27, 0}}, 0, false, true, false},
      {"down down", false, {{256, 0x28, 0}}, 0, false, false, true},
      {"down down, then up", false, {{256, 0x28, 0}, {257, 0x28, 0}}, 0, false, false, false},
      {"nothing resumes a paused game", true, {{0, 0, 0}}, 0, false, false, false},
      {"another code only resumes", true, {{258, 0x25, 0}}, 0, false, false, false},
      {"a key-up resumes too", true, {{257, 0x41, 0}}, 0, false, false, false},
      {"left while paused resumes and holds", true, {{256, 0x25, 0}}, 0, true, false, false},
      {"pause key while running", false, {{256, 0x13, 0}}, 1, false, false, false},
      {"pause key while paused", true, {{256, 0x13, 0}}, 1, false, false, false},
      {"P key while running", false, {{256, 0x50, 0}}, 1, false, false, false},
      {"P key while paused", true, {{256, 0x50, 0}}, 1, false, false, false},
      {"key-up of the P key only resumes", true, {{257, 0x50, 0}}, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp has already started a game, and the case before leaves its own pause and held keys
    // behind, so each case begins with a new game and channel.
    StopGame();
    StartGame();
    if (c.pausedBefore) {
      game().KillFocus();
      ASSERT_EQ(state().Paused, 1);
    }
    for (const RemoteKeyMessage& record : c.records) {
      Send(record);
      game().Tick(1);
    }
    EXPECT_EQ(state().Paused, c.paused);
    EXPECT_EQ(state().LeftHeld, c.left);
    EXPECT_EQ(state().RightHeld, c.right);
    EXPECT_EQ(state().DropHeld, c.drop);
    EXPECT_EQ(channel_->Poll(), std::nullopt) << "every record is taken by its tick";
  }
}

TEST_F(KeyChannelTickTest, ARecordMovesTheFigureExactlyLikeTheKeyboard) {
  // The twin gets no records at all; its keys come through KeyDown and KeyUp, which makes it the
  // reference for the channel-fed game.
  twin_ = MakeHost([] { return std::optional<RemoteKeyMessage>(); });
  // StartGame has already given the other game its first tick. This one brings the twin level
  // before the script starts.
  twin_->GetGame().Tick(1);
  // Right held for a while, then left held: the figure goes right and back.
  std::vector<std::optional<RemoteKeyMessage>> script(40);
  // Slots left empty are ticks without a key event. Right is held for ticks 0 to 14, left for
  // ticks 16 to 29, and the last ten ticks run with both released.
  script[0] = RemoteKeyMessage{256, 0x27, 0};
  script[15] = RemoteKeyMessage{257, 0x27, 0};
  script[16] = RemoteKeyMessage{256, 0x25, 0};
  script[30] = RemoteKeyMessage{257, 0x25, 0};
  int furthest = state().FigureX;
  for (std::size_t tick = 0; tick < script.size(); ++tick) {
    SCOPED_TRACE(tick);
    Game& keyboard = twin_->GetGame();
    if (script[tick]) {
      // Both games must get the event before their tick, or one would act a tick later than the
      // other and the comparisons would fail.
      Send(*script[tick]);
      if (script[tick]->Message == kWmKeyDown) keyboard.KeyDown(script[tick]->KeyCode);
      if (script[tick]->Message == kWmKeyUp) keyboard.KeyUp(script[tick]->KeyCode);
    }
    game().Tick(1);
    keyboard.Tick(1);
    ASSERT_EQ(state().FigureX, keyboard.State().FigureX);
    ASSERT_EQ(state().FigureY, keyboard.State().FigureY);
    // The delay and the sub-step are compared too, so a difference in timing shows up before it
    // grows into a different position.
    ASSERT_EQ(state().MoveDelay, keyboard.State().MoveDelay);
    ASSERT_EQ(host_->Figure().SubStep, twin_->Figure().SubStep);
    // Two figures that never moved would also be equal, so the furthest column is kept to prove
    // that the keys had an effect.
    furthest = std::max(furthest, state().FigureX);
  }
  EXPECT_GT(furthest, 2) << "the figure should have moved right";
}

TEST_F(KeyChannelTickTest, AMessageOfAnotherLengthIsPassedOverAndTheNextOneCounts) {
  for (const std::size_t length : {4u, 100u}) {
    SCOPED_TRACE(length);
    // The second round depends on this as well, because the first one ends with the game running.
    game().KillFocus();
    SendLength(length);
    Send({0, 0, 0});
    game().Tick(1);
    EXPECT_EQ(state().Paused, 1) << "the odd-sized message resumes nothing";
    game().Tick(1);
    EXPECT_EQ(state().Paused, 0) << "the whole message behind it does";
  }
}

TEST_F(KeyChannelTickTest, RecordsAreTakenOnePerTickInTheirOrder) {
  Send({256, 0x27, 0});
  Send({257, 0x27, 0});
  Send({256, 0x25, 0});
  game().Tick(1);
  EXPECT_TRUE(state().RightHeld);
  EXPECT_FALSE(state().LeftHeld);
  game().Tick(1);
  EXPECT_FALSE(state().RightHeld);
  // The left record is already queued at this point, so a tick that drained the queue would show
  // LeftHeld here.
  EXPECT_FALSE(state().LeftHeld);
  game().Tick(1);
  EXPECT_TRUE(state().LeftHeld);
}

TEST_F(KeyChannelTickTest, NoRecordIsTakenByTicksThatEndEarly) {
  struct Case {
    const char* what;
    int timerId;
    bool gameOverBusy;
  };
  // An ordinary tick needs timer 1 and no game-over sequence; each case breaks one of the two
  // conditions.
  for (const Case& c : {Case{"timer 2", 2, false}, Case{"game-over sequence", 1, true}}) {
    SCOPED_TRACE(c.what);
    StopGame();
    StartGame();
    Send({256, 0x27, 0});
    game().State().GameOverBusy = c.gameOverBusy;
    // Neither of these two ticks may poll. A record taken and dropped here would be missing from
    // the ordinary tick below.
    game().Tick(c.timerId);
    game().Tick(c.timerId);
    EXPECT_FALSE(state().RightHeld);
    game().State().GameOverBusy = false;
    game().Tick(1);
    EXPECT_TRUE(state().RightHeld) << "taken by the first ordinary tick";
  }
}

}  // namespace
