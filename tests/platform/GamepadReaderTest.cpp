// The reader over SDL's own game-controller layer, with pads plugged in
// through SDL's virtual joystick driver.
#include "platform/GamepadReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "testing/VirtualPad.h"

namespace {

constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kP = 0x50;

class GamepadReaderTest : public testing::Test {
 protected:
  // This first poll runs with no pad plugged in, so a test starts from a reader that has nothing
  // held and nothing waiting.
  void SetUp() override { ASSERT_TRUE(reader_.Poll().empty()) << "no pad, no key"; }

  // A pad plugged in, seen by the reader.
  std::unique_ptr<VirtualPad> PlugIn() {
    // The poll here lets the reader take in the new pad by itself, so the polls of a test that
    // follow hold only what its own button and axis changes cause.
    auto pad = std::make_unique<VirtualPad>();
    EXPECT_TRUE(pad->Plugged()) << SDL_GetError();
    EXPECT_TRUE(reader_.Poll().empty()) << "plugging in presses nothing";
    return pad;
  }

  GamepadReader reader_;
};

// One change of the pad, and the keys the next poll gives.
struct Step {
  const char* what;
  std::function<void(VirtualPad&)> change;
  // The whole result of that poll, in order; an empty list means the poll must give nothing.
  std::vector<PadKey> keys;
};

TEST_F(GamepadReaderTest, ButtonsAndTheStickAreKeysDownAtPressAndUpAtRelease) {
  const auto pad = PlugIn();
  // The lambdas capture by value because a step runs them in the loop below, long after the
  // helper's own arguments are gone.
  const auto button = [](SDL_GameControllerButton which, bool pressed) {
    return [which, pressed](VirtualPad& p) { p.Button(which, pressed); };
  };
  const auto stick = [](SDL_GameControllerAxis axis, int value) {
    return [axis, value](VirtualPad& p) { p.Axis(axis, value); };
  };
  // The steps build on each other, with one pad and one reader throughout, so their order matters.
  // Start and B are never let go and must not show up again in later polls. The last step can
  // press kUp because "A let go" released it before; were A still held, the stick would add no
  // second key-down.
  const Step steps[] = {
      {"D-pad left", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true), {{kLeft, true}}},
      {"held: no repeat", [](VirtualPad&) {}, {}},
      {"D-pad left let go", button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false), {{kLeft, false}}},
      {"A", button(SDL_CONTROLLER_BUTTON_A, true), {{kUp, true}}},
      {"A let go", button(SDL_CONTROLLER_BUTTON_A, false), {{kUp, false}}},
      {"Start", button(SDL_CONTROLLER_BUTTON_START, true), {{kP, true}}},
      {"another button is no key", button(SDL_CONTROLLER_BUTTON_B, true), {}},
      {"the stick to the right", stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), {{kRight, true}}},
      {"the right stick is no key", stick(SDL_CONTROLLER_AXIS_RIGHTX, -30000), {}},
      {"the stick back", stick(SDL_CONTROLLER_AXIS_LEFTX, 0), {{kRight, false}}},
      {"the stick up", stick(SDL_CONTROLLER_AXIS_LEFTY, -30000), {{kUp, true}}},
  };
  for (const Step& step : steps) {
    step.change(*pad);
    EXPECT_EQ(reader_.Poll(), step.keys) << step.what;
  }
}

TEST_F(GamepadReaderTest, PadsPluggedInLaterArePickedUpAndPulledOutOnesLetGo) {
  auto first = PlugIn();
  first->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  EXPECT_EQ(reader_.Poll(), (std::vector<PadKey>{{kRight, true}}));
  // No button release is sent before the pad goes, so the key-up has to come from the pad's
  // disappearance.
  first->Unplug();
  EXPECT_EQ(reader_.Poll(), (std::vector<PadKey>{{kRight, false}})) << "a pad pulled out while held";

  const auto second = PlugIn();
  second->Button(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(reader_.Poll(), (std::vector<PadKey>{{kP, true}}));

  // PlugIn is not used here because it polls: one single poll must both find this pad and report
  // its held button. The second pad still holds Start, and kP must not be repeated.
  VirtualPad third;  // plugged in with its D-pad already held
  third.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  EXPECT_EQ(reader_.Poll(), (std::vector<PadKey>{{kLeft, true}}));
}

}  // namespace
