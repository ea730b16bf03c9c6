#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// A timer that expires straight from the event loop's wait, without a timer
// event: where Qt's loop is GLib's, each expiry costs the loop a source of its
// own instead of Qt's timer list, the event and its filters (about a tenth of
// a 5 ms tick's CPU). It keeps its phase as Qt's precise timers do: the next
// expiry is a period after the last one was due, or a period from now when
// that has passed already. Like a Qt timer it does not expire again while its
// callback runs, also when the callback runs an event loop of its own.
class LoopTimer {
 public:
  // Null when the thread's event loop is not GLib's: a Qt timer must do.
  [[nodiscard]] static std::unique_ptr<LoopTimer> Start(std::chrono::milliseconds period,
                                                        std::function<void()> expired);
  ~LoopTimer();
  LoopTimer(const LoopTimer&) = delete;
  LoopTimer& operator=(const LoopTimer&) = delete;

  // From now on at period, the next expiry a period from now. The timer keeps
  // its place among the loop's sources: of two timers due together, the one
  // started first expires first, as it did before.
  void Restart(std::chrono::milliseconds period);
  // Until the next expiry; zero when it is due.
  [[nodiscard]] std::chrono::milliseconds Remaining() const;

 private:
  struct Source;  // GLib's source, and this timer
  LoopTimer(std::chrono::milliseconds period, std::function<void()> expired);
  // The expiry: the next one set first, then the callback, which may destroy this timer.
  void Expire();

  std::chrono::microseconds period_;
  std::function<void()> expired_;
  Source* source_ = nullptr;
  int64_t due_ = 0;  // the next expiry on GLib's monotonic clock, in microseconds
};
