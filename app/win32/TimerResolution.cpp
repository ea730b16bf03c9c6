/*
 * Pairs timeBeginPeriod with timeEndPeriod at the same value, as Windows requires, unless the
 * first call failed.
 */
#include "app/win32/TimerResolution.h"

#include <windows.h>

#include <timeapi.h>

namespace {

constexpr UINT kMilliseconds = 1;

}  // namespace

TimerResolution::TimerResolution() : raised_(timeBeginPeriod(kMilliseconds) == TIMERR_NOERROR) {}

TimerResolution::~TimerResolution() {
  if (raised_) timeEndPeriod(kMilliseconds);
}
