/*
 * Builds the figures from constant byte matrices and picks the next falling one with draws from
 * the shared random sequence. SpawnFigure assigns a table entry to the figure, which then shares
 * its matrix, so the turns stay in the table and the entry starts from them when it is picked
 * again. The number and order of the draws here decide what later code gets from the sequence.
 */
#include "game/FigureTable.h"

#include "game/Random.h"

namespace {

struct Shape {
  int size;
  unsigned char bytes[16];  // row by row from the top
};

constexpr std::array<Shape, 7> kShapes{{
    {3, {0, 0, 1, 1, 1, 1, 0, 0, 0}},                       // 0: the first figure only
    {3, {0, 1, 0, 1, 1, 1, 0, 0, 0}},                       // 1
    {2, {1, 1, 1, 1}},                                      // 2: the square
    {4, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},  // 3: the bar
    {3, {1, 1, 1, 0, 0, 1, 0, 0, 0}},                       // 4
    {3, {1, 1, 0, 0, 1, 1, 0, 0, 0}},                       // 5
    {1, {1}},                                               // 6: the single cell
}};

constexpr Shape kDecorShape{3, {1, 0, 0, 1, 1, 0, 1, 0, 0}};

struct SpawnRange {
  int last;  // the highest draw (mod 100) that picks this entry
  int entry;
};

// Entry 0 is never chosen.
constexpr std::array<SpawnRange, 5> kSpawnRanges{{
    {40, 4},
    {60, 5},
    {70, 1},
    {90, 2},
    {99, 3},
}};

constexpr int kSingleCellEntry = 6;
constexpr int kSingleCellOdds = 40;  // the single cell replaces the choice when the draw is 39
constexpr int kTurnDraw = 4;
constexpr int kColorDraw = 255;
constexpr int kStyleDraw = 5;

[[nodiscard]] CFigure Build(const Shape& shape) { return CFigure(shape.size, shape.size, shape.bytes); }

[[nodiscard]] std::array<CFigure, 7> BuildTable() {
  return {Build(kShapes[0]), Build(kShapes[1]), Build(kShapes[2]), Build(kShapes[3]),
          Build(kShapes[4]), Build(kShapes[5]), Build(kShapes[6])};
}

// Takes the first range whose last is not below the draw, so the ranges must ascend: 41 passes
// over 40 and stops at 60, which gives entry 5.
[[nodiscard]] int EntryFor(int draw) {
  for (const SpawnRange& range : kSpawnRanges) {
    if (draw <= range.last) return range.entry;
  }
  return kSpawnRanges.back().entry;
}

}  // namespace

std::array<CFigure, 7>& FigureTable() {
  static std::array<CFigure, 7> table = BuildTable();
  return table;
}

const CFigure& DecorFigure() {
  static const CFigure decor = Build(kDecorShape);
  return decor;
}

// Fresh matrices: figures still holding the old ones keep them.
void ResetFigureTable() { FigureTable() = BuildTable(); }

void SpawnFigure(CFigure& figure) {
  std::array<CFigure, 7>& table = FigureTable();
  figure = table[EntryFor(Random::Next() % 100)];
  // The condition draws again before each turn, so the draws 2, 3, 1 give two turns. A first draw
  // of 0 gives none, and after three turns no draw is high enough to go on.
  for (int turns = 0; turns < Random::Next() % kTurnDraw; ++turns) figure.Rotate();
  // This lets go of the turned matrix and shares the single cell's, but the entry turned above
  // stays turned in the table.
  if (Random::Next() % kSingleCellOdds == kSingleCellOdds - 1) figure = table[kSingleCellEntry];
  // Separate statements fix the order of the three draws; 10, 20 and 30 give 0x1E140A.
  const auto red = static_cast<uint32_t>(Random::Next() % kColorDraw);
  const auto green = static_cast<uint32_t>(Random::Next() % kColorDraw);
  const auto blue = static_cast<uint32_t>(Random::Next() % kColorDraw);
  figure.Color = red + 256u * green + 65536u * blue;
  figure.Style = Random::Next() % kStyleDraw;
  figure.SubStep = 0;
}

CFigure MakeFirstFigure() { return CFigure(FigureTable()[0]); }

uint32_t FirstFigureColor() {
  uint32_t color = 0;
  if (Random::Next() % 2 != 0) color |= 0xFF0000u;
  if (Random::Next() % 2 != 0) color |= 0x00FF00u;
  if (Random::Next() % 2 != 0) color |= 0x0000FFu;
  // Zero would mark the figure's cells as empty.
  return color != 0 ? color : 0x0000FFu;
}
