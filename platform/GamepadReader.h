#pragma once

#include <memory>
#include <vector>

#include "platform/PadKeys.h"

// The game controllers, read through SDL's game-controller layer on the
// caller's thread. SDL starts on the first Poll, so a game that never polls
// pays nothing; pads present then, and pads plugged in later, are opened as
// SDL announces them; a pad pulled out is closed and its held keys released.
// Joysticks SDL knows no controller mapping for are left alone.
class GamepadReader {
 public:
  GamepadReader();
  ~GamepadReader();
  GamepadReader(const GamepadReader&) = delete;
  GamepadReader& operator=(const GamepadReader&) = delete;

  // The keys the pads pressed and released since the last call, in order;
  // none when SDL's game-controller layer cannot start.
  [[nodiscard]] std::vector<PadKey> Poll();
  // Whether a pad is open now.
  [[nodiscard]] bool AnyOpen() const;

 private:
  struct Pads;
  std::unique_ptr<Pads> pads_;
};
