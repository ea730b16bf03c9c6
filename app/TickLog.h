#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Figures for measuring the window: with VORDEX_TICK_LOG=FILE in the
// environment the view keeps FILE up to date, about once a second, with
//   timer1 <timer-1 ticks so far>
//   now_ns <CLOCK_REALTIME of that count>
//   first_frame_ns <CLOCK_REALTIME of the first frame painted on the shown window>
//   burst_frames <frames of the last burst animation: the 1 ms sleeps of one tick>
//   burst_ns <from that tick's timer message to the end of its last 1 ms sleep>
//   gaps_us <bucket:count,...: the gaps between timer-1 messages so far, a
//            bucket per kGapBucketUs; a gap with a sleep of the rules in it
//            (the burst's frames, the game over's second) is left out>
// Without the variable there is no log and no cost.
class TickLog {
 public:
  static constexpr int64_t kGapBucketUs = 250;
  static constexpr size_t kGapBuckets = 4000;  // the last one takes every longer gap

  [[nodiscard]] static std::unique_ptr<TickLog> FromEnvironment();
  explicit TickLog(std::string path);
  ~TickLog();
  TickLog(const TickLog&) = delete;
  TickLog& operator=(const TickLog&) = delete;

  void OnTimer1();
  void OnFramePainted();
  // After every sleep of the view; the burst animation sleeps 1 ms per frame.
  void OnSleep(int milliseconds);

 private:
  void Write(int64_t now) const;

  std::string path_;
  int64_t timer1_ = 0;
  int64_t firstFrame_ = 0;
  int64_t lastWrite_ = 0;
  int64_t tickStart_ = 0;
  int64_t burstTick_ = -1;
  int64_t burstFrames_ = 0;
  int64_t burstNs_ = 0;
  bool burstUnwritten_ = false;
  bool sleptSinceTick_ = false;
  std::vector<int64_t> gaps_ = std::vector<int64_t>(kGapBuckets);
};
