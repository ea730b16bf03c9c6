#include "game/Glass.h"

#include <algorithm>
#include <array>

#include "game/BurstAnimation.h"
#include "game/Random.h"

namespace {

constexpr GlassCell kWallCell{1, 0, 0};

// Points for the rows found full at one lock; four or more give 350 per row plus 100.
constexpr std::array<int, 4> kPointsBelowFour{0, 100, 300, 700};

[[nodiscard]] int PointsFor(int fullRows) {
  if (fullRows < static_cast<int>(kPointsBelowFour.size())) return kPointsBelowFour[fullRows];
  return 350 * fullRows + 100;
}

// Row clearing takes three numbers from the shared sequence and throws them away.
constexpr int kDiscardedDraws = 3;

}  // namespace

CGlass::CGlass(int columns, int rows, const GlassDrawingFactory& makeDrawing)
    : Columns(std::max(columns, 0)),
      Rows(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows)) {
  if (makeDrawing) drawing_ = makeDrawing(*this);
  Reset();
}

CGlass::~CGlass() = default;

void CGlass::Reset() {
  for (int x = 0; x < Columns; ++x) {
    for (int y = 0; y < Rows; ++y) SetCell(x, y, GlassCell{});
  }
  Score = 0;
  Lines = 0;
  PlayTime = 0.0;
  Level = 1;
}

// The walls are tested before the top, so they stand at every height.
GlassCell CGlass::GetCell(int x, int y) const {
  if (x < 0 || x >= Columns) return kWallCell;
  if (y < 0) return GlassCell{};
  if (y >= Rows) return kWallCell;
  return cells_[static_cast<std::size_t>(y) * Columns + x];
}

// The top is tested first: anything written above it is dropped as a success.
bool CGlass::SetCell(int x, int y, const GlassCell& cell) {
  if (y < 0) return true;
  if (x < 0 || x >= Columns || y >= Rows) return false;
  cells_[static_cast<std::size_t>(y) * Columns + x] = cell;
  return true;
}

void CGlass::ClearFullRows(GameClock& clock) {
  std::vector<unsigned char> marks(static_cast<std::size_t>(Rows), 0);
  int fullRows = 0;
  for (int y = 0; y < Rows; ++y) {
    int occupied = 0;
    for (int x = 0; x < Columns; ++x) {
      if (GetCell(x, y).Color != 0) ++occupied;
    }
    if (occupied == Columns) {
      marks[y] = 1;
      ++fullRows;
    }
  }
  if (fullRows == 0) return;

  Lines += fullRows;
  Score += PointsFor(fullRows);
  for (int i = 0; i < kDiscardedDraws; ++i) static_cast<void>(Random::Next());

  BurstAnimation burst(*this, clock);
  burst.MakeParticles(marks);
  for (int y = 0; y < Rows; ++y) {
    if (marks[y] == 0) continue;
    for (int x = 0; x < Columns; ++x) SetCell(x, y, GlassCell{});
  }
  burst.Run([this, &marks] { Collapse(marks); });
}

// From the top down, so a move never shifts a marked row still to be handled.
void CGlass::Collapse(const std::vector<unsigned char>& marks) {
  for (int r = 0; r < Rows; ++r) {
    if (marks[r] == 0) continue;
    for (int k = r; k >= 1; --k) {
      for (int x = 0; x < Columns; ++x) SetCell(x, k, GetCell(x, k - 1));
    }
    for (int x = 0; x < Columns; ++x) SetCell(x, 0, GlassCell{});
  }
}

std::span<std::byte> CGlass::CellBytes() { return std::as_writable_bytes(std::span(cells_)); }

std::span<const std::byte> CGlass::CellBytes() const { return std::as_bytes(std::span(cells_)); }

void CGlass::RebuildTiles(int /*requestedSize*/) {
  CellSize = 10;
  if (drawing_) drawing_->PaintTiles();
}

void CGlass::DrawAll() {
  DrawField();
  FinishFrame();
}

void CGlass::DrawField() {
  if (drawing_) drawing_->DrawField();
}

void CGlass::FinishFrame() {
  if (drawing_) drawing_->FinishFrame();
}

void CGlass::SaveFrame() {
  if (drawing_) drawing_->SaveFrame();
}

void CGlass::RestoreFrame() {
  if (drawing_) drawing_->RestoreFrame();
}

void CGlass::BlitTile(int x, int y, const GlassCell& cell) {
  if (drawing_) drawing_->BlitTile(x, y, cell);
}

void CGlass::NextBackground() {
  if (drawing_) drawing_->NextBackground();
}

void CGlass::DrawRateText(int rate) {
  if (drawing_) drawing_->DrawRateText(rate);
}

void CGlass::SetDestination(WindowSurface* destination) {
  if (drawing_) drawing_->SetDestination(destination);
}
