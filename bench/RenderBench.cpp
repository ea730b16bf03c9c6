// Frame costs as ratios against a floor timed in the same loop: a memset of the
// glass area, a memcpy of it, and one memcpy per tile row for every occupied
// cell (or flying particle). Each iteration runs the floor and then the work,
// so both see the same machine.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "game/Glass.h"
#include "platform/QtTextPainter.h"
#include "platform/WindowSurface.h"
#include "render/GlassPainter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr int kCell = 10;

QtTextPainter& Fonts() {
  static QtTextPainter text;
  return text;
}

// The floor for a frame that copies `tiles` tiles.
class Floor {
 public:
  explicit Floor(int tiles) : tiles_(tiles), area_(kWidth * kHeight), copy_(kWidth * kHeight), tile_(kCell * 8 * kCell) {}

  void Run() {
    std::memset(area_.data(), 0x64, area_.size() * sizeof(uint32_t));
    std::memcpy(copy_.data(), area_.data(), area_.size() * sizeof(uint32_t));
    for (int t = 0; t < tiles_; ++t) {
      const size_t x = static_cast<size_t>(t % 80) * kCell;
      const size_t y = static_cast<size_t>(t / 80 % 50) * kCell;
      for (size_t row = 0; row < kCell; ++row) {
        std::memcpy(area_.data() + (y + row) * kWidth + x, tile_.data() + row * 8 * kCell, kCell * sizeof(uint32_t));
      }
    }
    benchmark::DoNotOptimize(area_.data());
    benchmark::DoNotOptimize(copy_.data());
    benchmark::ClobberMemory();
  }

 private:
  int tiles_;
  std::vector<uint32_t> area_;
  std::vector<uint32_t> copy_;
  std::vector<uint32_t> tile_;
};

struct Rig {
  Rig() : glass(80, 50, MakeGlassPainter(Fonts())) {
    glass.RebuildTiles(10);
    window.Resize(kWidth, kHeight);
    glass.SetDestination(&window);
  }
  CGlass glass;
  WindowSurface window;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Times floor and work alternately; reports the work's ratio to its floor.
void RunAgainstFloor(benchmark::State& state, Floor& floor, const std::function<void()>& work) {
  Clock::duration floorTime{};
  Clock::duration workTime{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    floor.Run();
    const auto t1 = Clock::now();
    work();
    const auto t2 = Clock::now();
    floorTime += t1 - t0;
    workTime += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = Seconds(floorTime) / n * 1e6;
  state.counters["work_us"] = Seconds(workTime) / n * 1e6;
  state.counters["ratio"] = Seconds(workTime) / Seconds(floorTime);
}

void BM_DrawAllFullGlass(benchmark::State& state) {
  Rig rig;
  for (int x = 0; x < 80; ++x) {
    for (int y = 0; y < 50; ++y) rig.glass.SetCell(x, y, {static_cast<uint32_t>(0x010101 * (1 + (x + y) % 7)), 0, 0});
  }
  Floor floor(80 * 50);
  RunAgainstFloor(state, floor, [&] { rig.glass.DrawAll(); });
}
BENCHMARK(BM_DrawAllFullGlass);

void BM_DrawAllEmptyGlass(benchmark::State& state) {
  Rig rig;
  Floor floor(0);
  RunAgainstFloor(state, floor, [&] { rig.glass.DrawAll(); });

  // The share of the frame that the four status texts take, timed alone.
  Surface scratch(kWidth, kHeight);
  const auto t0 = Clock::now();
  constexpr int kRepeats = 200;
  for (int i = 0; i < kRepeats; ++i) {
    int x = Fonts().DrawText(scratch, TextFont::Status, 40, 0, "ОЧКИ 000000", 0xFFFFFF);
    x = Fonts().DrawText(scratch, TextFont::Status, x + 25, 0, " ЛИНИЙ 000", 0xFFFFFF);
    x = Fonts().DrawText(scratch, TextFont::Status, x + 25, 0, " УРОВЕНЬ 01", 0xFFFFFF);
    Fonts().DrawText(scratch, TextFont::Status, x + 25, 0, "ВРЕМЯ 00:00", 0xFFFFFF);
  }
  const double textUs = Seconds(Clock::now() - t0) / kRepeats * 1e6;
  state.counters["text_us"] = textUs;
  state.counters["text_share"] = textUs / state.counters["work_us"].value;
}
BENCHMARK(BM_DrawAllEmptyGlass);

void BM_BurstFrame400Particles(benchmark::State& state) {
  Rig rig;
  rig.glass.DrawField();
  rig.glass.SaveFrame();
  std::vector<std::pair<int, int>> positions;
  for (int i = 0; i < 400; ++i) {
    positions.emplace_back((i * 37) % 790, (i * 53) % 510);  // some partly below the floor
  }
  const GlassCell cell{0x00FF00, 0, 0};
  Floor floor(400);
  RunAgainstFloor(state, floor, [&] {
    rig.glass.RestoreFrame();
    for (auto [x, y] : positions) rig.glass.BlitTile(x, y, cell);
    rig.glass.FinishFrame();
  });
}
BENCHMARK(BM_BurstFrame400Particles);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
