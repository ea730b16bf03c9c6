// The pads' poll, which the view runs before every tick, against the floor of
// the key channel's poll of an empty channel, which every tick runs already,
// measured in the same run: with no pad, and with one pad plugged in and left
// alone.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/GamepadReader.h"
#include "remote/KeyChannel.h"
#include "testing/VirtualPad.h"

namespace {

constexpr double kTickNs = 5'000'000.0;  // the shortest timer period, 5 ms

using Clock = std::chrono::steady_clock;

double NsPer(const Clock::time_point start, benchmark::IterationCount count) {
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / static_cast<double>(count);
}

// Nanoseconds of one poll of an empty key channel.
double FloorNs() {
  static const double floor = [] {
    const std::string base = "vordex-bench-pads-" + std::to_string(getpid()) + "-";
    setenv(KeyChannel::kBaseNameVariable, base.c_str(), 1);
    KeyChannel channel;
    channel.Open();
    constexpr int kPolls = 200'000;
    const auto start = Clock::now();
    for (int i = 0; i < kPolls; ++i) benchmark::DoNotOptimize(channel.Poll());
    return NsPer(start, kPolls);
  }();
  return floor;
}

void Report(benchmark::State& state, double nsPerPoll) {
  state.counters["ns_per_poll"] = nsPerPoll;
  state.counters["share_of_5ms_tick"] = nsPerPoll / kTickNs;
  state.counters["floor_ns"] = FloorNs();
  state.counters["vs_floor"] = nsPerPoll / FloorNs();
}

void BM_PadsPollNoPad(benchmark::State& state) {
  GamepadReader reader;
  benchmark::DoNotOptimize(reader.Poll());  // starts SDL's game-controller layer
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(reader.Poll());
  Report(state, NsPer(start, state.iterations()));
}
BENCHMARK(BM_PadsPollNoPad);

void BM_PadsPollOneIdlePad(benchmark::State& state) {
  GamepadReader reader;
  benchmark::DoNotOptimize(reader.Poll());
  const VirtualPad pad;
  if (!pad.Plugged()) {
    state.SkipWithError("no virtual pad");
    return;
  }
  benchmark::DoNotOptimize(reader.Poll());
  const auto start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(reader.Poll());
  Report(state, NsPer(start, state.iterations()));
}
BENCHMARK(BM_PadsPollOneIdlePad);

}  // namespace

BENCHMARK_MAIN();
