#include "game/RowClearing.h"

#include <array>
#include <cstddef>
#include <vector>

#include "game/BurstAnimation.h"
#include "game/Glass.h"
#include "game/Random.h"

namespace {

// Points for the rows found full at one lock; four or more give 350 per row plus 100.
constexpr std::array<int, 4> kPointsBelowFour{0, 100, 300, 700};

[[nodiscard]] int PointsFor(int fullRows) {
  if (fullRows < static_cast<int>(kPointsBelowFour.size())) return kPointsBelowFour[fullRows];
  return 350 * fullRows + 100;
}

// Row clearing takes three numbers from the shared sequence and throws them away.
constexpr int kDiscardedDraws = 3;

// From the top down, so a move never shifts a marked row still to be handled.
void Collapse(CGlass& glass, const std::vector<unsigned char>& marks) {
  for (int r = 0; r < glass.Rows; ++r) {
    if (marks[r] == 0) continue;
    for (int k = r; k >= 1; --k) {
      for (int x = 0; x < glass.Columns; ++x) glass.SetCell(x, k, glass.GetCell(x, k - 1));
    }
    for (int x = 0; x < glass.Columns; ++x) glass.SetCell(x, 0, GlassCell{});
  }
}

}  // namespace

void ClearFullRows(CGlass& glass, GlassDrawing& drawing, WindowSurface& destination, GameClock& clock) {
  std::vector<unsigned char> marks(static_cast<std::size_t>(glass.Rows), 0);
  int fullRows = 0;
  for (int y = 0; y < glass.Rows; ++y) {
    if (glass.RowIsFull(y)) {
      marks[y] = 1;
      ++fullRows;
    }
  }
  if (fullRows == 0) return;

  glass.Lines += fullRows;
  glass.Score += PointsFor(fullRows);
  for (int i = 0; i < kDiscardedDraws; ++i) static_cast<void>(Random::Next());

  BurstAnimation burst(glass, drawing, destination, clock);
  burst.MakeParticles(marks);
  for (int y = 0; y < glass.Rows; ++y) {
    if (marks[y] == 0) continue;
    for (int x = 0; x < glass.Columns; ++x) glass.SetCell(x, y, GlassCell{});
  }
  burst.Run([&glass, &marks] { Collapse(glass, marks); });
}
