/*
 * Turns pad input into a queue of key presses and releases. Set records what each pad holds and
 * counts the holders of each key over all pads; sticks and removed pads go through it too, which
 * keeps records and counts in step. Take empties the queue but leaves held keys held.
 */
#include "platform/PadKeys.h"

#include <array>
#include <utility>

namespace {

constexpr uint32_t kLeft = 0x25;
constexpr uint32_t kUp = 0x26;
constexpr uint32_t kRight = 0x27;
constexpr uint32_t kDown = 0x28;
constexpr uint32_t kP = 0x50;

// The key of each control, in the order of PadControl.
constexpr std::array<uint32_t, 10> kKeyOf{kLeft, kRight, kUp, kDown, kLeft, kRight, kUp, kDown, kUp, kP};
static_assert(static_cast<size_t>(PadControl::Start) + 1 == kKeyOf.size());

}  // namespace

void PadKeys::Set(int pad, PadControl control, bool pressed) {
  const auto index = static_cast<size_t>(control);
  std::bitset<kControls>& held = held_[pad];
  // A repeated report must not count one control twice, or its key would never come up.
  if (held.test(index) == pressed) return;
  held.set(index, pressed);
  const uint32_t key = kKeyOf[index];
  int& holders = holders_[key];
  holders += pressed ? 1 : -1;
  // D-pad left and stick left share 0x25: pressing both counts 1, 2 and queues one press;
  // releasing both counts 1, 0 and queues one release.
  if ((pressed && holders == 1) || (!pressed && holders == 0)) keys_.push_back({key, pressed});
}

// A stick swung from one side to the other in one step lets go of the first
// direction before it presses the second.
void PadKeys::SetStick(int pad, PadControl negative, PadControl positive, int value) {
  const std::bitset<kControls>& held = held_[pad];
  const auto deflection = [value](int sign) { return value * sign; };
  for (const auto& [control, sign] : {std::pair{negative, -1}, std::pair{positive, 1}}) {
    // Between the thresholds nothing changes: 10000 keeps a held direction down but presses no new
    // one.
    if (held.test(static_cast<size_t>(control)) && deflection(sign) < kStickRelease) Set(pad, control, false);
  }
  for (const auto& [control, sign] : {std::pair{negative, -1}, std::pair{positive, 1}}) {
    if (!held.test(static_cast<size_t>(control)) && deflection(sign) >= kStickPress) Set(pad, control, true);
  }
}

void PadKeys::SetStickX(int pad, int value) { SetStick(pad, PadControl::StickLeft, PadControl::StickRight, value); }

void PadKeys::SetStickY(int pad, int value) { SetStick(pad, PadControl::StickUp, PadControl::StickDown, value); }

void PadKeys::Remove(int pad) {
  const auto found = held_.find(pad);
  if (found == held_.end()) return;
  for (size_t index = 0; index < kControls; ++index) {
    if (found->second.test(index)) Set(pad, static_cast<PadControl>(index), false);
  }
  // Erased only after the loop, since Set looks up this same entry.
  held_.erase(pad);
}

std::vector<PadKey> PadKeys::Take() { return std::exchange(keys_, {}); }
