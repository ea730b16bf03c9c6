#pragma once

struct GlassCell;
class WindowSurface;

// The drawing side of a glass: its composition, keep and tile surfaces, the
// tile strip and the frames. The glass owns one and forwards to it; the rules
// only ever ask for these operations, never for the surfaces themselves.
// A glass built without one (rules tests) draws nothing and takes no random
// numbers for drawing.
class GlassDrawing {
 public:
  virtual ~GlassDrawing() = default;

  // Paints the eight tiles at the glass's current CellSize: 3 draws per tile.
  virtual void PaintTiles() = 0;
  // Background, cells column by column, the decorative figure (12 draws).
  virtual void DrawField() = 0;
  // Grid, status line, then the glass area copied to the destination, which is presented.
  virtual void FinishFrame() = 0;
  virtual void SaveFrame() = 0;
  virtual void RestoreFrame() = 0;
  // Copies the tile chosen by the cell's colour to (x, y) of the composition surface.
  virtual void BlitTile(int x, int y, const GlassCell& cell) = 0;
  // Steps the picture search and loads the picture reached.
  virtual void NextBackground() = 0;
  // "FPS=%i" in black at (320, 0) on the destination, which is presented.
  virtual void DrawRateText(int rate) = 0;
  // The window surface the next frames go to; valid only during one drawing pass.
  virtual void SetDestination(WindowSurface* destination) = 0;
};
