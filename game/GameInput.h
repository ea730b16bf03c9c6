#pragma once

#include <cstdint>

// The calls that reach the rules from outside, in the order the window
// delivers them: timer messages, keys, typed characters and the loss of the
// focus. The game takes them; a layer between a host and the game (a journal
// recorder) may pass them on.
class GameInput {
 public:
  virtual ~GameInput() = default;

  virtual void Tick(int timerId) = 0;
  virtual void KeyDown(uint32_t key) = 0;
  virtual void KeyUp(uint32_t key) = 0;
  // A typed character in Windows-1251, 0 to 255.
  virtual void Char(unsigned character) = 0;
  virtual void KillFocus() = 0;
};
