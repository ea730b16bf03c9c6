/*
 * Replays scripted moves of numbered pads on a fresh PadKeys and compares the queued key changes
 * with an exact list. Set, SetStickX, SetStickY and Remove give nothing back; the changes pile up
 * in order until Take hands them over and empties the queue. The cases pin down that a key is
 * shared by the controls and pads that map to it: it goes down with the first that presses it and
 * up with the last that lets go.
 */
#include "platform/PadKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kP = 0x50;

struct PadCase {
  const char* what;
  std::function<void(PadKeys&)> moves;
  std::vector<PadKey> keys;
};

// Key codes come out in decimal, so kLeft going down reads " down 37".
std::string Printed(const std::vector<PadKey>& keys) {
  std::string text;
  for (const PadKey& key : keys) text += (key.down ? " down " : " up ") + std::to_string(key.key);
  return text;
}

TEST(PadKeys, ControlsAreKeysHeldWhileHeld) {
  const PadCase cases[] = {
      {"the D-pad is the arrows",
       [](PadKeys& pad) {
         pad.Set(0, PadControl::DpadLeft, true);
         pad.Set(0, PadControl::DpadLeft, false);
         pad.Set(0, PadControl::DpadRight, true);
         pad.Set(0, PadControl::DpadDown, true);
         pad.Set(0, PadControl::DpadUp, true);
       },
       {{kLeft, true}, {kLeft, false}, {kRight, true}, {kDown, true}, {kUp, true}}},
      {"A turns, Start is P",
       [](PadKeys& pad) {
         pad.Set(0, PadControl::Turn, true);
         pad.Set(0, PadControl::Start, true);
         pad.Set(0, PadControl::Start, false);
         pad.Set(0, PadControl::Turn, false);
       },
       {{kUp, true}, {kP, true}, {kP, false}, {kUp, false}}},
      {"a press reported again is no second key-down: held is held",
       [](PadKeys& pad) {
         pad.Set(0, PadControl::DpadLeft, true);
         pad.Set(0, PadControl::DpadLeft, true);
         pad.Set(0, PadControl::DpadLeft, false);
         pad.Set(0, PadControl::DpadLeft, false);
       },
       {{kLeft, true}, {kLeft, false}}},
      {"the D-pad and the stick on one key: up when the last lets go",
       [](PadKeys& pad) {
         // Only the first and last of these four calls change the key: the stick joins a key
         // already down, and the D-pad's release leaves the stick holding it.
         pad.Set(0, PadControl::DpadLeft, true);
         pad.SetStickX(0, -30000);
         pad.Set(0, PadControl::DpadLeft, false);
         pad.SetStickX(0, 0);
       },
       {{kLeft, true}, {kLeft, false}}},
      {"the stick presses at half way and lets go within a quarter",
       [](PadKeys& pad) {
         // 16383 is just short of a press and 16384 presses. 9000 lies between the two thresholds
         // and keeps the key down, and 8191 lets go, so a stick trembling near one threshold does
         // not make the key flicker.
         pad.SetStickX(0, 16383);
         pad.SetStickX(0, 16384);
         pad.SetStickX(0, 9000);
         pad.SetStickX(0, 8191);
         pad.SetStickY(0, 32767);
         // One jump from end to end has to release kDown before it presses kUp.
         pad.SetStickY(0, -32768);
       },
       {{kRight, true}, {kRight, false}, {kDown, true}, {kDown, false}, {kUp, true}}},
      {"two pads on one key",
       [](PadKeys& pad) {
         pad.Set(0, PadControl::DpadRight, true);
         pad.Set(1, PadControl::DpadRight, true);
         pad.Set(0, PadControl::DpadRight, false);
         pad.Set(1, PadControl::DpadRight, false);
       },
       {{kRight, true}, {kRight, false}}},
      {"a pad pulled out lets go of what it held, and only that",
       [](PadKeys& pad) {
         pad.Set(0, PadControl::DpadDown, true);
         pad.Set(0, PadControl::Turn, true);
         pad.Set(1, PadControl::DpadUp, true);
         // Pad 1 goes first, but its DpadUp shares kUp with pad 0's Turn, so nothing is released
         // until pad 0 goes too. Pad 7 never held anything, and removing it adds nothing.
         pad.Remove(1);
         pad.Remove(0);
         pad.Remove(7);
       },
       {{kDown, true}, {kUp, true}, {kDown, false}, {kUp, false}}},
      {"a release of what was never pressed is nothing",
       [](PadKeys& pad) {
         pad.Set(3, PadControl::Start, false);
         pad.SetStickX(3, 0);
       },
       {}},
  };
  for (const PadCase& c : cases) {
    PadKeys pad;
    c.moves(pad);
    const std::vector<PadKey> keys = pad.Take();
    EXPECT_EQ(keys, c.keys) << c.what << ":" << Printed(keys);
    // A second Take without new moves must be empty, or a key change would be delivered twice.
    EXPECT_TRUE(pad.Take().empty()) << c.what << ": taken once";
  }
}

}  // namespace
