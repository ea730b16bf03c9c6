#include "platform/PadPollSchedule.h"

bool PadPollSchedule::Due(int64_t nowMs, int periodMs, bool padOpen) {
  // The clock going back (or a first call) looks at once rather than never.
  const bool due = padOpen || !lastMs_ || nowMs < *lastMs_ || nowMs + periodMs > *lastMs_ + kLookEveryMs;
  if (due) lastMs_ = nowMs;
  return due;
}
