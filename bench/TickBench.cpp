// Full headless ticks per second, without drawing and with it, against a floor
// measured in the same run: one copy of the 48,000-byte cell array per tick.
// And a level-9 game (the fastest level, 200 ticks a second, a snapshot saved
// on every tenth tick) in a directory of 200,000 other files, against the same
// game in an empty directory: a save must not cost more among many files. And
// the same game while another process holds the lock of the snapshot's
// temporary file: the saves it cannot make must not cost ticks.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/RatioReporter.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "game/Snapshot.h"
#include "game/TimerPeriod.h"
#include "headless/HeadlessHost.h"
#include "platform/QtTextPainter.h"
#include "platform/TextPainter.h"
#include "testing/LockHolder.h"
#include "testing/PaintedHost.h"
#include "testing/TempDirectory.h"

namespace {

constexpr std::size_t kCellBytes = 48'000;
// The window at the fastest timer period needs this many full ticks a second.
constexpr double kNeededTicksPerSecond = 200.0;

// The game keeps its files in the current directory: each run works in a
// temporary one, the crowded runs in one that holds that many empty files.
[[nodiscard]] std::unique_ptr<TempDirectory> MakeCrowd(int files) {
  auto crowd = std::make_unique<TempDirectory>("vordex-bench");
  for (int i = 0; i < files; ++i) std::ofstream("crowd-" + std::to_string(i));
  return crowd;
}

std::unique_ptr<QGuiApplication> application;
// Made once: the benchmark library calls a benchmark several times.
std::unique_ptr<TempDirectory> crowded;
std::unique_ptr<QtTextPainter> qtText;

void Floor(benchmark::State& state) {
  std::vector<char> from(kCellBytes, 1);
  std::vector<char> to(kCellBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kCellBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Each iteration is one timer-1 message; the figures fall to the left wall,
// lock, and end games over and over, so locks and game overs are in the mix.
void RunTicks(benchmark::State& state, bool drawing, TextPainter* text, int level = 1,
              const TempDirectory* crowd = nullptr) {
  const TempDirectory scratch("vordex-bench");
  if (crowd != nullptr) std::filesystem::current_path(crowd->Path());
  HeadlessHost::Options options = PaintedOptions();
  options.seed = 1;
  options.drawing = drawing;
  options.text = text;
  options.records = false;
  options.log = false;
  options.allLevel = level == 1 ? 1 : 0;
  options.levelNumber = level;
  options.period = TimerPeriodFor(level);
  HeadlessHost host(options);
  int64_t delivered = 0;
  for (auto _ : state) host.RunUntilTimer1(++delivered);
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["games over"] = host.GetGame().GamesOver();
}

void RulesOnly(benchmark::State& state) { RunTicks(state, false, nullptr); }

void DrawingWithoutFonts(benchmark::State& state) {
  NullTextPainter none;
  RunTicks(state, true, &none);
}

void DrawingWithFonts(benchmark::State& state) {
  if (!qtText) {
    state.SkipWithError("no QGuiApplication on the offscreen platform");
    return;
  }
  RunTicks(state, true, qtText.get());
}

constexpr int kLevel9 = 9;
constexpr int kCrowd = 200'000;

void Level9InAnEmptyDirectory(benchmark::State& state) {
  NullTextPainter none;
  RunTicks(state, true, &none, kLevel9);
}

void Level9Among200000Files(benchmark::State& state) {
  if (!crowded) crowded = MakeCrowd(kCrowd);
  NullTextPainter none;
  RunTicks(state, true, &none, kLevel9, crowded.get());
}

// The level-9 game as the window runs it: timer 1 every 5 ms of the real
// clock, and a tick that falls due while one still runs fires once, late (as
// the platform's timer does). One iteration is one second of play; the
// counter is the ticks it got, of the 200 it should.
void RunPaced(benchmark::State& state, const TempDirectory* crowd, bool lockHeld = false) {
  const TempDirectory scratch("vordex-bench");
  if (crowd != nullptr) std::filesystem::current_path(crowd->Path());
  std::optional<LockHolder> holder;
  if (lockHeld) holder.emplace(kSnapshotFile, std::chrono::hours(1));
  NullTextPainter none;
  HeadlessHost::Options options;
  options.seed = 1;
  options.text = &none;
  options.records = false;
  options.log = false;
  options.allLevel = 0;
  options.levelNumber = kLevel9;
  options.period = TimerPeriodFor(kLevel9);
  HeadlessHost host(options);
  const auto period = std::chrono::milliseconds(options.period);
  int64_t delivered = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto due = start;
    while (due - start < std::chrono::seconds(1)) {
      std::this_thread::sleep_until(due);
      host.RunUntilTimer1(++delivered);
      due += period;
      const auto now = std::chrono::steady_clock::now();
      if (due < now) due += (now - due) / period * period + period;
    }
  }
  state.counters["ticks/s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
}

void Level9PacedInAnEmptyDirectory(benchmark::State& state) { RunPaced(state, nullptr); }

void Level9PacedAmong200000Files(benchmark::State& state) {
  if (!crowded) crowded = MakeCrowd(kCrowd);
  RunPaced(state, crowded.get());
}

void Level9PacedWhileTheSnapshotIsLocked(benchmark::State& state) { RunPaced(state, nullptr, true); }

// Wall time: the tick's snapshot save waits on the file system too.
BENCHMARK(Floor)->UseRealTime();
BENCHMARK(RulesOnly)->UseRealTime();
BENCHMARK(DrawingWithoutFonts)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawingWithFonts)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Level9InAnEmptyDirectory)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Level9Among200000Files)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Level9PacedInAnEmptyDirectory)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Level9PacedAmong200000Files)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Level9PacedWhileTheSnapshotIsLocked)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Prints each tick's cost as a multiple of the floor, and ticks per second
// against what the window needs. With --benchmark_repetitions every row is
// compared with the floor's row of its own kind: a repetition with the last
// repetition of the floor, a mean with its mean, a median with its median; the
// spreads (stddev, cv) are no times to compare.
class TickReporter final : public RatioReporter {
 protected:
  void Report(const Run& run) override {
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median") {
      return;
    }
    const double perIteration = Seconds(run);
    if (run.run_name.function_name.find("Paced") != std::string::npos) {
      ReportPaced(run);
      return;
    }
    if (run.run_name.function_name == "Floor") {
      floors_[run.aggregate_name] = perIteration;
      return;
    }
    const double floor = floors_[run.aggregate_name];
    const double ticksPerSecond = 1.0 / perIteration;
    std::printf("  %-22s %10.0f ticks/s  %7.1f x the floor  %6.0f x the 200 ticks/s the window needs\n",
                run.benchmark_name().c_str(), ticksPerSecond, floor > 0 ? perIteration / floor : 0.0,
                ticksPerSecond / kNeededTicksPerSecond);
    if (run.run_name.function_name == "Level9InAnEmptyDirectory") empty_[run.aggregate_name] = perIteration;
    if (run.run_name.function_name == "Level9Among200000Files" && empty_[run.aggregate_name] > 0) {
      std::printf("  %-22s %10.3f x the ticks per second of the empty directory\n", run.benchmark_name().c_str(),
                  empty_[run.aggregate_name] / perIteration);
    }
  }

 private:
  // The paced game: its ticks per second as a share of the 200 it needs and of
  // the same game's in the empty directory.
  void ReportPaced(const Run& run) {
    const auto ticks = run.counters.find("ticks/s");
    if (ticks == run.counters.end()) return;
    const double perSecond = ticks->second.value;
    std::printf("  %-22s %10.1f ticks/s  %6.1f %% of the 200 ticks/s", run.benchmark_name().c_str(), perSecond,
                100.0 * perSecond / kNeededTicksPerSecond);
    if (run.run_name.function_name == "Level9PacedInAnEmptyDirectory") pacedEmpty_[run.aggregate_name] = perSecond;
    const double empty = pacedEmpty_[run.aggregate_name];
    if (run.run_name.function_name != "Level9PacedInAnEmptyDirectory" && empty > 0) {
      std::printf("  %6.1f %% of the empty directory's", 100.0 * perSecond / empty);
    }
    std::printf("\n");
  }

  std::map<std::string, double> pacedEmpty_;
  std::map<std::string, double> floors_;  // by aggregate name; "" for a repetition's row
  std::map<std::string, double> empty_;   // the level-9 game's tick in the empty directory, likewise
};

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  application = std::make_unique<QGuiApplication>(qtArgc, argv);
  qtText = std::make_unique<QtTextPainter>();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TickReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  crowded.reset();
  qtText.reset();
  application.reset();
  return 0;
}
