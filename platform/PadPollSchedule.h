#pragma once

#include <cstdint>
#include <optional>

// When the pads are read. While a pad is open they are read on every tick, so
// its keys take effect at once. While none is, looking for a newly plugged
// one costs about as much as a tick's own work, so it is done only as often
// as a player can tell: the last tick before a tenth of a second has passed
// since the last look, so that a pad is found within that tenth.
class PadPollSchedule {
 public:
  static constexpr int64_t kLookEveryMs = 100;

  // Whether to read the pads at the tick of now (ms), ticks coming every
  // periodMs; true on the first call.
  [[nodiscard]] bool Due(int64_t nowMs, int periodMs, bool padOpen);

 private:
  std::optional<int64_t> lastMs_;
};
