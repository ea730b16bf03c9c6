#pragma once

#include "game/GlassDrawing.h"

// The drawing side of a game that is never drawn (the rules alone): it draws
// nothing and takes no random numbers for drawing.
class NoGlassDrawing final : public GlassDrawing {
 public:
  void PaintTiles() override {}
  void DrawField() override {}
  void FinishFrame(WindowSurface& /*destination*/) override {}
  void SaveFrame() override {}
  void RestoreFrame() override {}
  void BlitTile(int /*x*/, int /*y*/, const GlassCell& /*cell*/) override {}
  void NextBackground() override {}
  void DrawRateText(WindowSurface& /*destination*/, int /*rate*/) override {}
};
