#pragma once

#include <cstdint>
#include <memory>

#include "game/Glass.h"
#include "platform/Surface.h"
#include "render/PictureSource.h"

class TextPainter;
class WindowSurface;

// The drawing side of the glass over our surfaces: the composition, keep and
// tile surfaces, the tile strip, frames with their status line, and the
// background picture. The text painter and the pictures outlive every glass drawn with them.
[[nodiscard]] GlassDrawingFactory MakeGlassPainter(TextPainter& text,
                                                   PictureSource& pictures = PictureSource::Shared());

// What MakeGlassPainter builds. It reads the glass's cells, CellSize and
// statistics; every random draw of the drawing rules is taken here (three per
// painted tile square).
class GlassPainter final : public GlassDrawing {
 public:
  // Red, green, blue = (sin phase + 1) x 100 truncated, for phases 0, 0.1 and 0.5.
  static constexpr uint32_t kBackground = 0x936D64;
  static constexpr int kStoreSide = 2048;  // keep and tile stores

  // Builds the surfaces and loads the first background picture.
  GlassPainter(CGlass& glass, TextPainter& text, PictureSource& pictures = PictureSource::Shared());

  void PaintTiles() override;
  void DrawField() override;
  void FinishFrame() override;
  void SaveFrame() override;
  void RestoreFrame() override;
  void BlitTile(int x, int y, const GlassCell& cell) override;
  void NextBackground() override;
  void DrawRateText(int rate) override;
  void SetDestination(WindowSurface* destination) override;

  // While held (by the view's paint), FinishFrame copies without presenting so
  // that the paint presents its final picture once.
  static void HoldPresents(bool hold);

  [[nodiscard]] static int TileIndex(uint32_t color);

  [[nodiscard]] Surface& Composition() { return composition_; }
  [[nodiscard]] const Surface& Keep() const { return keep_; }
  [[nodiscard]] const Surface& Tiles() const { return tiles_; }

 private:
  // Three draws, then a black square of side - 2 at a one-pixel inset.
  static void PaintTile(Surface& surface, int x, int y, uint32_t color, int side);
  void DrawDecorFigure();
  void DrawGridRow(int y);
  void DrawStatusLine();
  // Grows the composition store to hold the glass area, keeping its pixels.
  void CoverGlassArea();
  [[nodiscard]] PixelRect GlassArea() const;

  CGlass& glass_;
  TextPainter& text_;
  PictureSource& pictures_;
  WindowSurface* destination_ = nullptr;
  Surface composition_;
  Surface keep_;
  Surface tiles_;
};
