/*
 * Stores the cells row by row in one array and answers for positions outside it, so that callers
 * can test a figure against walls, floor and open top without bounds checks of their own. Writes
 * through SetCell raise the row's version, which tells a reader that the row may have changed.
 */
#include "game/Glass.h"

#include <algorithm>

namespace {

// The colour only has to differ from 0 to count as occupied.
constexpr GlassCell kWallCell{1, 0, 0};

}  // namespace

CGlass::CGlass(int columns, int rows)
    : Columns(std::max(columns, 0)),
      Rows(std::max(rows, 0)),
      cells_(static_cast<std::size_t>(Columns) * static_cast<std::size_t>(Rows)),
      rowVersions_(static_cast<std::size_t>(Rows)) {
  Reset();
}

void CGlass::Reset() {
  // Goes through SetCell so that the row versions rise too; CellSize is kept.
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
  // With 80 columns, cell (3, 2) is at index 163.
  return cells_[static_cast<std::size_t>(y) * Columns + x];
}

// The top is tested first: anything written above it is dropped as a success.
bool CGlass::SetCell(int x, int y, const GlassCell& cell) {
  if (y < 0) return true;
  if (x < 0 || x >= Columns || y >= Rows) return false;
  cells_[static_cast<std::size_t>(y) * Columns + x] = cell;
  ++rowVersions_[static_cast<std::size_t>(y)];
  return true;
}

bool CGlass::RowIsFull(int y) const {
  int occupied = 0;
  for (int x = 0; x < Columns; ++x) {
    if (GetCell(x, y).Color != 0) ++occupied;
  }
  return occupied == Columns;
}

std::span<std::byte> CGlass::CellBytes() {
  // Counted when the block is handed out, since writes through the span raise no version.
  AllRowsWritten();
  return std::as_writable_bytes(std::span(cells_));
}

std::span<const std::byte> CGlass::CellBytes() const { return std::as_bytes(std::span(cells_)); }

void CGlass::AllRowsWritten() {
  for (uint32_t& version : rowVersions_) ++version;
}
