#pragma once

// The system timer's resolution at 1 ms while it lives (timeBeginPeriod), so
// that a window timer of 25 ms fires every 25 ms and not on the next 15.6 ms
// step of the default resolution (every 31.25 ms). Window timers below 10 ms
// are still raised to 10 ms by the system.
class TimerResolution {
 public:
  TimerResolution();
  ~TimerResolution();
  TimerResolution(const TimerResolution&) = delete;
  TimerResolution& operator=(const TimerResolution&) = delete;

 private:
  bool raised_ = false;
};
