#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// The view's two timers. Timer 1 runs the tick: at its start period 40 times
// a second, which the playing time's count of ticks per second stands on.
// Timer 2 only advances the tick count.
constexpr int kStartPeriod = 25;      // timer 1, milliseconds
constexpr int kCountPeriod = 10'000;  // timer 2, milliseconds

// Timer 1 after a right-button settings dialog: 41 - 4 * levelNumber ms; a
// level that gives no positive period (above 10, from a hand-edited file)
// ticks every 1 ms.
[[nodiscard]] constexpr int TimerPeriodFor(int levelNumber) {
  const int64_t period = 41 - 4 * static_cast<int64_t>(levelNumber);
  return static_cast<int>(std::clamp<int64_t>(period, 1, std::numeric_limits<int>::max()));
}
