#pragma once

#include <cstdint>
#include <memory>
#include <string>

// Figures for measuring the window: with VORDEX_TICK_LOG=FILE in the
// environment the view keeps FILE up to date, about once a second, with
//   timer1 <timer-1 ticks so far>
//   now_ns <CLOCK_REALTIME of that count>
//   first_frame_ns <CLOCK_REALTIME of the first frame painted on the shown window>
// Without the variable there is no log and no cost.
class TickLog {
 public:
  [[nodiscard]] static std::unique_ptr<TickLog> FromEnvironment();
  explicit TickLog(std::string path);
  ~TickLog();
  TickLog(const TickLog&) = delete;
  TickLog& operator=(const TickLog&) = delete;

  void OnTimer1();
  void OnFramePainted();

 private:
  void Write(int64_t now) const;

  std::string path_;
  int64_t timer1_ = 0;
  int64_t firstFrame_ = 0;
  int64_t lastWrite_ = 0;
};
