#include "render/GlassPainter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>

#include "game/FigureTable.h"
#include "game/Random.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"

namespace {

// Every entry is non-zero, so every tile is painted; tiles are black whatever
// the entry says.
constexpr std::array<uint32_t, 8> kTileColors{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                              0xFF00FF, 0xFFFF00, 0xFFFFFF, 0xFFFFFF};
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr int kStatusLeft = 40;
constexpr int kStatusGap = 25;
constexpr int kRateX = 320;
// Rows of the window that the status line is copied to again after it is
// drawn: twice the status font's 35-pixel cell, so no glyph is cut off.
constexpr int kStatusBand = 70;

bool presentsHeld = false;

int WholeSeconds(double playTime) {
  if (!(playTime > 0.0)) {
    return 0;
  }
  return static_cast<int>(std::min(playTime, static_cast<double>(std::numeric_limits<int>::max())));
}

}  // namespace

GlassDrawingFactory MakeGlassPainter(TextPainter& text, PictureSource& pictures) {
  return [&text, &pictures](CGlass& glass) -> std::unique_ptr<GlassDrawing> {
    return std::make_unique<GlassPainter>(glass, text, pictures);
  };
}

GlassPainter::GlassPainter(CGlass& glass, TextPainter& text, PictureSource& pictures)
    : glass_(glass), text_(text), pictures_(pictures) {
  NextBackground();
  keep_.Reallocate(kStoreSide, kStoreSide);
  tiles_.Reallocate(kStoreSide, kStoreSide);
}

void GlassPainter::HoldPresents(bool hold) { presentsHeld = hold; }

int GlassPainter::TileIndex(uint32_t color) {
  return ((color & 0xFFu) != 0 ? 1 : 0) + ((color & 0xFF00u) != 0 ? 2 : 0) +
         ((color & 0xFF0000u) != 0 ? 4 : 0);
}

void GlassPainter::PaintTile(Surface& surface, int x, int y, uint32_t color, int side) {
  if (side == 0 || color == 0) {
    return;
  }
  for (int i = 0; i < 3; ++i) {
    (void)Random::Next();
  }
  surface.Fill({x + 1, y + 1, side - 2, side - 2}, kBlack);
}

void GlassPainter::PaintTiles() {
  CoverGlassArea();
  const int side = glass_.CellSize;
  for (int k = 0; k < static_cast<int>(kTileColors.size()); ++k) {
    PaintTile(tiles_, k * side, 0, kTileColors[static_cast<size_t>(k)], side);
  }
}

void GlassPainter::DrawField() {
  CoverGlassArea();
  composition_.Fill(GlassArea(), kBackground);
  const int side = glass_.CellSize;
  for (int column = 0; column < glass_.Columns; ++column) {
    for (int row = 0; row < glass_.Rows; ++row) {
      const GlassCell cell = glass_.GetCell(column, row);
      // A loaded offset may be anything; a cell that lands off the store draws nothing.
      const int64_t y = int64_t{row} * side + cell.OffsetY;
      if (cell.Color != 0 && y > -side && y < composition_.Height()) {
        BlitTile(column * side, static_cast<int>(y), cell);
      }
    }
  }
  DrawDecorFigure();
}

void GlassPainter::DrawDecorFigure() {
  // Half-size cells at (8s, 2s), column by column: four squares, twelve draws.
  const CFigure& figure = DecorFigure();
  const int side = glass_.CellSize;
  const int half = side / 2;
  for (int column = 0; column < figure.Width; ++column) {
    for (int row = 0; row < figure.Height; ++row) {
      const unsigned char value = figure.At(row, column);
      if (value != 0) {
        PaintTile(composition_, 8 * side + column * half, 2 * side + row * half, value, half);
      }
    }
  }
}

void GlassPainter::FinishFrame() {
  CoverGlassArea();
  const PixelRect area = GlassArea();
  if (destination_ == nullptr) {
    for (int y = 0; y < area.height; ++y) DrawGridRow(y);
    DrawStatusLine();
    return;
  }
  // Grid and copy in one pass, each row copied while it is still in cache;
  // then the status line over the grid, and its band copied again.
  Surface& window = destination_->Pixels();
  for (int y = 0; y < area.height; ++y) {
    DrawGridRow(y);
    window.CopyFrom(composition_, {0, y, area.width, 1}, 0, y);
  }
  DrawStatusLine();
  window.CopyFrom(composition_, {0, 0, area.width, std::min(area.height, kStatusBand)}, 0, 0);
  if (!presentsHeld) {
    destination_->Present();
  }
}

void GlassPainter::DrawGridRow(int y) {
  // Lines from (x, 0) to (x, H) for x = 0, s, ... < W, and from (0, y) to
  // (W, y) for y = 0, s, ... < H: none along the right or bottom edge.
  const int side = glass_.CellSize;
  const int width = glass_.PixelWidth();
  if (side <= 0 || y >= composition_.Height() || width > composition_.Width()) {
    return;
  }
  if (y % side == 0) {
    composition_.Line(0, y, width, y);
    return;
  }
  const uint32_t black = Surface::ToPixel(kBlack);
  uint32_t* row = composition_.Bits() + static_cast<size_t>(y) * composition_.Width();
  for (int x = 0; x < width; x += side) {
    row[x] = black;
  }
}

void GlassPainter::DrawStatusLine() {
  const int seconds = WholeSeconds(glass_.PlayTime);
  // Each buffer holds the longest text: every number at its full eleven characters.
  char score[48];
  char lines[48];
  char level[48];
  char time[48];
  std::snprintf(score, sizeof score, "ОЧКИ %06i", glass_.Score);
  std::snprintf(lines, sizeof lines, " ЛИНИЙ %03i", glass_.Lines);
  std::snprintf(level, sizeof level, " УРОВЕНЬ %02i", glass_.Level);
  std::snprintf(time, sizeof time, "ВРЕМЯ %02i:%02i", seconds / 60, seconds % 60);
  int x = text_.DrawText(composition_, TextFont::Status, kStatusLeft, 0, score, kWhite);
  x = text_.DrawText(composition_, TextFont::Status, x + kStatusGap, 0, lines, kWhite);
  x = text_.DrawText(composition_, TextFont::Status, x + kStatusGap, 0, level, kWhite);
  text_.DrawText(composition_, TextFont::Status, x + kStatusGap, 0, time, kWhite);
}

void GlassPainter::SaveFrame() {
  CoverGlassArea();
  keep_.CopyFrom(composition_, GlassArea(), 0, 0);
}

void GlassPainter::RestoreFrame() {
  CoverGlassArea();
  composition_.CopyFrom(keep_, GlassArea(), 0, 0);
}

void GlassPainter::BlitTile(int x, int y, const GlassCell& cell) {
  if (cell.Color == 0) {
    return;
  }
  const int side = glass_.CellSize;
  composition_.CopyFrom(tiles_, {TileIndex(cell.Color) * side, 0, side, side}, x, y);
}

void GlassPainter::NextBackground() {
  pictures_.Next(composition_);
  CoverGlassArea();
}

void GlassPainter::DrawRateText(int rate) {
  if (destination_ == nullptr) {
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "FPS=%i", rate);
  // A window surface's own text attributes: the system font on an opaque white ground.
  text_.DrawOpaque(destination_->Pixels(), TextFont::System, kRateX, 0, text, kBlack, kWhite);
  destination_->Present();
}

void GlassPainter::SetDestination(WindowSurface* destination) { destination_ = destination; }

PixelRect GlassPainter::GlassArea() const {
  return {0, 0, glass_.PixelWidth(), glass_.PixelHeight()};
}

void GlassPainter::CoverGlassArea() {
  const int width = std::max(composition_.Width(), glass_.PixelWidth());
  const int height = std::max(composition_.Height(), glass_.PixelHeight());
  if (width == composition_.Width() && height == composition_.Height()) {
    return;
  }
  Surface grown(width, height);
  grown.CopyFrom(composition_, {0, 0, composition_.Width(), composition_.Height()}, 0, 0);
  composition_ = std::move(grown);
}
