#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "game/GlassCell.h"

// The well: Columns x Rows cells, the statistics of the current game and the
// side of one cell in pixels. The side walls are solid at every height, the
// floor is solid, and above the top between the walls is open space. Its
// drawing side (GlassDrawing) reads it; the glass knows nothing of it.
class CGlass {
 public:
  CGlass(int columns, int rows);
  CGlass(const CGlass&) = delete;
  CGlass& operator=(const CGlass&) = delete;

  void Reset();
  [[nodiscard]] GlassCell GetCell(int x, int y) const;
  bool SetCell(int x, int y, const GlassCell& cell);
  // Every cell of row y is occupied.
  [[nodiscard]] bool RowIsFull(int y) const;

  [[nodiscard]] int PixelWidth() const { return Columns * CellSize; }
  [[nodiscard]] int PixelHeight() const { return Rows * CellSize; }

  // The cell array as one block, row by row from the top: the snapshot's bytes.
  // Handing out the writable block counts as a write of every row, so take it
  // again for each write rather than keeping it.
  [[nodiscard]] std::span<std::byte> CellBytes();
  [[nodiscard]] std::span<const std::byte> CellBytes() const;

  // One count per row, raised by every write of the row, whether or not it
  // changed a cell; it wraps around. A row whose count stands still holds the
  // cells it held when the count was read.
  [[nodiscard]] std::span<const uint32_t> RowVersions() const { return rowVersions_; }

  int CellSize = 7;
  int Level = 1;
  int Lines = 0;
  int Score = 0;
  double PlayTime = 0.0;
  const int Columns;
  const int Rows;

 private:
  void AllRowsWritten();

  std::vector<GlassCell> cells_;
  std::vector<uint32_t> rowVersions_;
};
