#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "game/GlassCell.h"
#include "game/GlassDrawing.h"

class CGlass;
class GameClock;
using GlassDrawingFactory = std::function<std::unique_ptr<GlassDrawing>(CGlass&)>;

// The well: Columns x Rows cells, the statistics of the current game and the
// side of one cell in pixels. The side walls are solid at every height, the
// floor is solid, and above the top between the walls is open space.
class CGlass {
 public:
  // The factory builds the drawing side (surfaces, first picture); none for rules-only use.
  CGlass(int columns, int rows, const GlassDrawingFactory& makeDrawing = {});
  ~CGlass();
  CGlass(const CGlass&) = delete;
  CGlass& operator=(const CGlass&) = delete;

  void Reset();
  [[nodiscard]] GlassCell GetCell(int x, int y) const;
  bool SetCell(int x, int y, const GlassCell& cell);
  // Scores and removes full rows with the burst animation, timed by the clock.
  void ClearFullRows(GameClock& clock);

  [[nodiscard]] int PixelWidth() const { return Columns * CellSize; }
  [[nodiscard]] int PixelHeight() const { return Rows * CellSize; }

  // The cell array as one block, row by row from the top: the snapshot's bytes.
  [[nodiscard]] std::span<std::byte> CellBytes();
  [[nodiscard]] std::span<const std::byte> CellBytes() const;

  // Drawing, forwarded to the drawing side when there is one.
  void RebuildTiles(int requestedSize);  // CellSize becomes 10 whatever is asked
  void DrawAll();
  void DrawField();
  void FinishFrame();
  void SaveFrame();
  void RestoreFrame();
  void BlitTile(int x, int y, const GlassCell& cell);
  void NextBackground();
  void DrawRateText(int rate);
  void SetDestination(WindowSurface* destination);

  int CellSize = 7;
  int Level = 1;
  int Lines = 0;
  int Score = 0;
  double PlayTime = 0.0;
  const int Columns;
  const int Rows;

 private:
  void Collapse(const std::vector<unsigned char>& marks);

  std::vector<GlassCell> cells_;
  std::unique_ptr<GlassDrawing> drawing_;
};
