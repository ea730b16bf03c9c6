/*
 * Runs a PadPollSchedule through made-up clock times and collects the ticks at which it says the
 * pads are due to be read. Due is the only call made, once per tick and in order, so the schedule
 * itself must remember when it last answered yes. No real clock is involved.
 */
#include "platform/PadPollSchedule.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Tick {
  int64_t nowMs;
  bool padOpen;
};

// Ticks every periodMs from 0 to lastMs, a pad open or not.
std::vector<Tick> Regular(int periodMs, int64_t lastMs, bool padOpen) {
  std::vector<Tick> ticks;
  // The end is included: a period of 25 up to 100 gives five ticks, 0 to 100.
  for (int64_t now = 0; now <= lastMs; now += periodMs) ticks.push_back({now, padOpen});
  return ticks;
}

struct ScheduleCase {
  const char* what;
  int periodMs;
  std::vector<Tick> ticks;
  std::vector<int64_t> reads;  // the ticks the pads are read at
};

TEST(PadPollSchedule, ReadsEveryTickWithAPadAndOtherwiseWithinATenthOfASecond) {
  // Without a pad, a tick reads when waiting for the next one would pass 100 ms since the last
  // read. At 40 ms, tick 80 reads because 120 would be too late. After the pull-out the last read
  // was at 25, so tick 100 can still wait for 125, exactly 100 ms on.
  const ScheduleCase cases[] = {
      {"no pad at 25 ms", 25, Regular(25, 300, false), {0, 100, 200, 300}},
      {"no pad at 5 ms: never more than 100 ms apart", 5, Regular(5, 300, false), {0, 100, 200, 300}},
      {"no pad at 40 ms: the last tick before 100 ms", 40, Regular(40, 320, false), {0, 80, 160, 240, 320}},
      {"no pad at 150 ms: every tick", 150, Regular(150, 450, false), {0, 150, 300, 450}},
      {"a pad open: every tick", 25, Regular(25, 100, true), {0, 25, 50, 75, 100}},
      {"a pad pulled out: counted from the last read",
       25,
       {{0, true}, {25, true}, {50, false}, {75, false}, {100, false}, {125, false}, {150, false}},
       {0, 25, 125}},
      {"a late tick reads at once", 25, {{0, false}, {25, false}, {180, false}, {205, false}}, {0, 180}},
      {"the clock set back reads at once", 25, {{1000, false}, {1025, false}, {10, false}, {35, false}}, {1000, 10}},
  };
  for (const ScheduleCase& c : cases) {
    PadPollSchedule schedule;
    std::vector<int64_t> reads;
    for (const Tick& tick : c.ticks) {
      if (schedule.Due(tick.nowMs, c.periodMs, tick.padOpen)) reads.push_back(tick.nowMs);
    }
    EXPECT_EQ(reads, c.reads) << c.what;
  }
}

}  // namespace
