// Journals of ten minutes at level 9 (120,000 timer-1 messages at 5 ms), with a
// key on the channel every few ticks, on the headless host without pixels:
//   Play    the game alone: the floor measured in the same run;
//   Record  the same game writing its journal, as the window writes it;
//   Replay  the journal run back through the rules.
// Printed: each as a multiple of the floor (wall time, which the snapshot saves
// of every tenth tick spend partly waiting on the file system, and CPU time),
// the speed against the ten minutes of real time, and the journal's size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "headless/HeadlessHost.h"
#include "headless/JournalReplay.h"
#include "replay/GameRecorder.h"
#include "testing/PaintedHost.h"
#include "testing/TempDirectory.h"

namespace {

constexpr int kPeriod = 5;           // level 9
constexpr int64_t kTicks = 120'000;  // ten minutes of it
constexpr double kRealSeconds = kTicks * kPeriod / 1000.0;

// The game keeps its files in the current directory: every run works in this one.
const TempDirectory& Scratch() {
  static const TempDirectory scratch("vordex-bench");
  return scratch;
}

// Every game starts without the files of the one before (and a recorder takes them as they are).
void StartFresh() {
  std::filesystem::remove("save1.vdx");
  std::filesystem::remove("records.dat");
}

// A player on the channel: a side key, a turn or the drop, pressed and let go a
// few ticks later, about every twenty ticks.
void PlayTenMinutes(GameLayer* layer) {
  HeadlessHost::Options options = PaintedOptions();
  options.seed = 1;
  options.period = kPeriod;
  options.levelNumber = 9;
  options.pixels = false;
  options.log = false;
  options.layer = layer;
  HeadlessHost host(options);
  std::mt19937 player(9);
  constexpr uint32_t kKeys[] = {0x25, 0x27, 0x26, 0x28};
  for (int64_t tick = 0; tick < kTicks;) {
    const uint32_t key = kKeys[player() % 4];
    host.QueueKeyRecord({256, key, 0});
    tick = std::min<int64_t>(kTicks, tick + 2 + player() % 6);
    host.RunUntilTimer1(tick);
    host.QueueKeyRecord({257, key, 0});
    tick = std::min<int64_t>(kTicks, tick + 8 + player() % 20);
    host.RunUntilTimer1(tick);
  }
}

const std::string& Journal() {
  static const std::string path = [] {
    std::string file = (Scratch().Path() / "ten-minutes.vdj").string();
    StartFresh();
    const std::unique_ptr<GameRecorder> recorder = GameRecorder::Create(file).recorder;
    if (!recorder) std::abort();
    PlayTenMinutes(recorder.get());
    return file;
  }();
  return path;
}

void Play(benchmark::State& state) {
  Scratch();
  for (auto _ : state) {
    StartFresh();
    PlayTenMinutes(nullptr);
  }
}

void Record(benchmark::State& state) {
  const std::string file = (Scratch().Path() / "recorded.vdj").string();
  for (auto _ : state) {
    StartFresh();
    const std::unique_ptr<GameRecorder> recorder = GameRecorder::Create(file).recorder;
    PlayTenMinutes(recorder.get());
  }
  state.counters["journal MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1e6;
}

void Replay(benchmark::State& state) {
  const std::string& journal = Journal();
  HeadlessHost::Options options = PaintedOptions();
  options.pixels = false;
  options.log = false;
  for (auto _ : state) {
    JournalReplay replay(journal, options);
    replay.Run();
  }
}

BENCHMARK(Play)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Record)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Replay)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

class ReplayReporter final : public RatioReporter {
 protected:
  void Report(const Run& run) override {
    const double seconds = Seconds(run);
    const double cpu = CpuSeconds(run);
    if (run.benchmark_name().starts_with("Play")) {
      floor_ = seconds;
      cpuFloor_ = cpu;
    }
    std::printf(
        "  %-8s %6.3f s (CPU %6.3f s) for ten minutes at level 9: %5.2f x the floor (CPU %5.2f x), "
        "%4.0f x real time\n",
        run.benchmark_name().c_str(), seconds, cpu, floor_ > 0 ? seconds / floor_ : 0.0,
        cpuFloor_ > 0 ? cpu / cpuFloor_ : 0.0, kRealSeconds / seconds);
  }

 private:
  double floor_ = 0.0;
  double cpuFloor_ = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ReplayReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("  journal of ten minutes at level 9: %.2f MB (%.1f bytes per timer-1 message)\n",
              static_cast<double>(std::filesystem::file_size(Journal())) / 1e6,
              static_cast<double>(std::filesystem::file_size(Journal())) / kTicks);
  benchmark::Shutdown();
  return 0;
}
