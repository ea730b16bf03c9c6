#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "game/GameClock.h"

// A clock that moves only when it is slept on, by a set number of milliseconds
// per millisecond slept; it starts close to the wrap of the tick count.
class SteppingClock final : public GameClock {
 public:
  explicit SteppingClock(uint32_t msPerSleep) : msPerSleep_(msPerSleep) {}
  void Sleep(int milliseconds) override {
    if (onSleep) onSleep();
    sleeps.push_back(milliseconds);
    now_ += msPerSleep_ * static_cast<uint32_t>(milliseconds);
  }
  uint32_t TickCount() const override { return now_; }

  std::vector<int> sleeps;
  std::function<void()> onSleep;

 private:
  uint32_t msPerSleep_;
  uint32_t now_ = 0xFFFFFF00u;  // close to the wrap of the tick count
};
