// Frame costs as ratios against a floor timed in the same loop: the full-frame
// floor, a memset of the glass area, a memcpy of it, and one memcpy per tile
// row for every occupied cell (or flying particle). Each iteration runs the
// floor and then the work, so both see the same machine.
//
// The painter composes and sends only what changed, so the cases are frames a
// game really has: a frame composed in full (the painter made to forget the
// frame it holds, as after a picture change), a figure that moved one pixel, a
// status text that changed, the frame after a row clear, and burst frames.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <utility>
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
constexpr int kColumns = 80;
constexpr int kRows = 50;
constexpr int kHalf = kColumns * kRows / 2;  // cells of a half-full glass

QtTextPainter& Fonts() {
  static QtTextPainter text;
  return text;
}

// The floor for a frame that copies `tiles` tiles.
class Floor {
 public:
  explicit Floor(int tiles)
      : tiles_(tiles), area_(kWidth * kHeight), copy_(kWidth * kHeight), tile_(kCell * 8 * kCell) {}

  void Run() {
    std::memset(area_.data(), 0x64, area_.size() * sizeof(uint32_t));
    std::memcpy(copy_.data(), area_.data(), area_.size() * sizeof(uint32_t));
    for (int t = 0; t < tiles_; ++t) {
      const size_t x = static_cast<size_t>(t % kColumns) * kCell;
      const size_t y = static_cast<size_t>(t / kColumns % kRows) * kCell;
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
  Rig() : painter(std::make_unique<GlassPainter>(glass, Fonts())) {
    glass.CellSize = 10;  // the tick's tile rebuild
    painter->PaintTiles();
    window.Resize(kWidth, kHeight);
  }

  // The lower rows occupied, the seven tiles of the figures' colours in turn.
  void Fill(int fromRow) {
    constexpr uint32_t kColors[] = {0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    for (int x = 0; x < kColumns; ++x) {
      for (int y = fromRow; y < kRows; ++y) glass.SetCell(x, y, {kColors[(x + y) % 7], 0, 0});
    }
  }

  CGlass glass{kColumns, kRows};
  std::unique_ptr<GlassPainter> painter;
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

void BM_FullFrameFullGlass(benchmark::State& state) {
  Rig rig;
  rig.Fill(0);
  Floor floor(kColumns * kRows);
  RunAgainstFloor(state, floor, [&] {
    rig.painter->ForgetFrame();
    rig.painter->DrawAll(rig.window);
  });
}
BENCHMARK(BM_FullFrameFullGlass);

void BM_FullFrameEmptyGlass(benchmark::State& state) {
  Rig rig;
  Floor floor(0);
  RunAgainstFloor(state, floor, [&] {
    rig.painter->ForgetFrame();
    rig.painter->DrawAll(rig.window);
  });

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
BENCHMARK(BM_FullFrameEmptyGlass);

// A T of four cells falls one pixel per frame over the lower half of the glass
// full, as the tick moves it: its cells leave the glass, their offset grows,
// and at the cell size they go one row down.
void BM_FigureMovedOnePixelHalfFullGlass(benchmark::State& state) {
  Rig rig;
  rig.Fill(kRows / 2);
  constexpr std::pair<int, int> kShape[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}};
  int step = 0;
  auto place = [&](uint32_t color) {
    const int row = 6 + step / kCell % 15;
    for (auto [dx, dy] : kShape) rig.glass.SetCell(38 + dx, row + dy, {color, 0, color == 0 ? 0 : step % kCell});
  };
  place(0x00FF00);
  rig.painter->DrawAll(rig.window);
  Floor floor(kHalf + 4);
  RunAgainstFloor(state, floor, [&] {
    place(0);
    ++step;
    place(0x00FF00);
    rig.painter->DrawAll(rig.window);
  });
}
BENCHMARK(BM_FigureMovedOnePixelHalfFullGlass);

void BM_StatusTextChangedHalfFullGlass(benchmark::State& state) {
  Rig rig;
  rig.Fill(kRows / 2);
  rig.painter->DrawAll(rig.window);
  Floor floor(kHalf);
  RunAgainstFloor(state, floor, [&] {
    rig.glass.Score += 100;
    rig.painter->DrawAll(rig.window);
  });
}
BENCHMARK(BM_StatusTextChangedHalfFullGlass);

// The frame after a row clear: every row above the cleared one moved down. The
// glass goes back and forth between the two states.
void BM_FrameAfterARowClear(benchmark::State& state) {
  Rig rig;
  rig.Fill(kRows / 2);
  for (int x = 0; x < kColumns; x += 2) rig.glass.SetCell(x, kRows / 2 - 1, {0x0000FF, 0, 0});
  const std::span<const std::byte> cells = std::as_const(rig.glass).CellBytes();
  const std::vector<std::byte> before(cells.begin(), cells.end());
  for (int y = kRows - 1; y >= 0; --y) {
    for (int x = 0; x < kColumns; ++x) rig.glass.SetCell(x, y, rig.glass.GetCell(x, y - 1));
  }
  const std::vector<std::byte> after(cells.begin(), cells.end());
  bool collapsed = true;
  rig.painter->DrawAll(rig.window);
  Floor floor(kHalf);
  RunAgainstFloor(state, floor, [&] {
    collapsed = !collapsed;
    const std::vector<std::byte>& next = collapsed ? after : before;
    std::copy(next.begin(), next.end(), rig.glass.CellBytes().begin());
    rig.painter->DrawAll(rig.window);
  });
}
BENCHMARK(BM_FrameAfterARowClear);

// Burst frames: 400 flying cells, each frame at new places, over a half-full glass.
void BM_BurstFrame400Particles(benchmark::State& state) {
  Rig rig;
  rig.Fill(kRows / 2 + 6);
  rig.painter->DrawField();
  rig.painter->SaveFrame();
  int frame = 0;
  const GlassCell cell{0x00FF00, 0, 0};
  Floor floor(400);
  RunAgainstFloor(state, floor, [&] {
    rig.painter->RestoreFrame();
    for (int i = 0; i < 400; ++i) {
      const int t = frame % 100;
      rig.painter->BlitTile((i * 37 + 2 * t) % 790, (i * 53) % 200 + 250 - 3 * t + t * t / 20, cell);
    }
    rig.painter->FinishFrame(rig.window);
    ++frame;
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
