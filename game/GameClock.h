#pragma once

#include <cstdint>

// The platform's clock as the rules use it: the burst animation times its
// frames by it, the game over waits on it.
class GameClock {
 public:
  virtual ~GameClock() = default;

  // Milliseconds, the platform's tick count.
  [[nodiscard]] virtual uint32_t TickCount() const = 0;
  virtual void Sleep(int milliseconds) = 0;
};
