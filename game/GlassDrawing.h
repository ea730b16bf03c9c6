#pragma once

#include <functional>
#include <memory>

class CGlass;
struct GlassCell;
class WindowSurface;

// The drawing side of a glass: its composition, keep and tile surfaces, the
// tile strip and the frames. It reads the glass it was made for and never
// writes it; the session owns it and hands it to the game and the burst. A
// finished frame goes to the destination given with it, valid for that call.
class GlassDrawing {
 public:
  virtual ~GlassDrawing() = default;

  // Paints the eight tiles at the glass's current CellSize: 3 draws per tile.
  virtual void PaintTiles() = 0;
  // Background, cells column by column, the decorative figure (12 draws).
  virtual void DrawField() = 0;
  // Grid, status line, then the glass area copied to the destination, which is presented.
  virtual void FinishFrame(WindowSurface& destination) = 0;
  virtual void SaveFrame() = 0;
  virtual void RestoreFrame() = 0;
  // Copies the tile chosen by the cell's colour to (x, y) of the composition surface.
  virtual void BlitTile(int x, int y, const GlassCell& cell) = 0;
  // Steps the picture search and loads the picture reached.
  virtual void NextBackground() = 0;
  // "FPS=%i" in black at (320, 0) on the destination, which is presented.
  virtual void DrawRateText(WindowSurface& destination, int rate) = 0;

  // The whole frame.
  void DrawAll(WindowSurface& destination) {
    DrawField();
    FinishFrame(destination);
  }
};

// Builds the drawing side of a glass: its surfaces and its first picture.
using GlassDrawingFactory = std::function<std::unique_ptr<GlassDrawing>(const CGlass&)>;
