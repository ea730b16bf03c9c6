#include "render/PixelFreePainter.h"

#include "game/Figure.h"
#include "game/FigureTable.h"
#include "game/Glass.h"
#include "game/Random.h"

namespace {

constexpr int kTiles = 8;
constexpr int kDrawsPerSquare = 3;

// What the painter's tile painting takes for one square.
void DrawsOfASquare(int side) {
  if (side == 0) return;
  for (int i = 0; i < kDrawsPerSquare; ++i) static_cast<void>(Random::Next());
}

}  // namespace

GlassDrawingFactory MakePixelFreePainter(PictureSource& pictures) {
  return [&pictures](const CGlass& glass) -> std::unique_ptr<GlassDrawing> {
    return std::make_unique<PixelFreePainter>(glass, pictures);
  };
}

PixelFreePainter::PixelFreePainter(const CGlass& glass, PictureSource& pictures) : glass_(glass), pictures_(pictures) {
  NextBackground();
}

void PixelFreePainter::PaintTiles() {
  for (int k = 0; k < kTiles; ++k) DrawsOfASquare(glass_.CellSize);
}

void PixelFreePainter::DrawField() {
  const CFigure& figure = DecorFigure();
  for (int column = 0; column < figure.Width(); ++column) {
    for (int row = 0; row < figure.Height(); ++row) {
      if (figure.At(row, column) != 0) DrawsOfASquare(glass_.CellSize / 2);
    }
  }
}

// Whether a picture came changes nothing this painter draws: it only takes the draws.
void PixelFreePainter::NextBackground() { static_cast<void>(pictures_.Next(picture_)); }
