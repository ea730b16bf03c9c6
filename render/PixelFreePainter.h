#pragma once

#include "game/GlassDrawing.h"
#include "platform/Surface.h"
#include "render/PictureSource.h"

class CGlass;

// The drawing side of a glass for runs that show no frame: it takes every
// random number the painter (GlassPainter) takes, at the same calls, and steps
// the background pictures, but puts no pixel anywhere. A game goes exactly as
// it goes with the painter, without the cost of its frames.
[[nodiscard]] GlassDrawingFactory MakePixelFreePainter(PictureSource& pictures = PictureSource::Shared());

class PixelFreePainter final : public GlassDrawing {
 public:
  PixelFreePainter(const CGlass& glass, PictureSource& pictures);

  // Three draws for each of the eight tile squares, at any cell size but 0.
  void PaintTiles() override;
  // Three draws for each square of the decorative figure, at any half cell size but 0.
  void DrawField() override;
  void FinishFrame(WindowSurface& /*destination*/) override {}
  void SaveFrame() override {}
  void RestoreFrame() override {}
  void BlitTile(int /*x*/, int /*y*/, const GlassCell& /*cell*/) override {}
  void NextBackground() override;
  void DrawRateText(WindowSurface& /*destination*/, int /*rate*/) override {}

 private:
  const CGlass& glass_;
  PictureSource& pictures_;
  Surface picture_;  // where the pictures are loaded; nothing reads it
};
