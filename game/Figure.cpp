#include "game/Figure.h"

#include <algorithm>

#include "game/Glass.h"

CFigure::CFigure(int width, int height, const unsigned char* bytes)
    : Width(std::max(width, 0)),
      Height(std::max(height, 0)),
      matrix_(std::make_shared<std::vector<unsigned char>>(
          bytes, bytes + static_cast<std::size_t>(Width) * static_cast<std::size_t>(Height))) {}

CFigure::CFigure(const CFigure& other)
    : Width(other.Width),
      Height(other.Height),
      SubStep(other.SubStep),
      Color(other.Color),
      Style(other.Style),
      matrix_(std::make_shared<std::vector<unsigned char>>(*other.matrix_)) {}

CFigure& CFigure::operator=(const CFigure& other) = default;

CFigure::~CFigure() = default;

unsigned char CFigure::At(int row, int column) const {
  return (*matrix_)[static_cast<std::size_t>(row) * Width + column];
}

// Element (r, c) goes to (c, n - 1 - r): clockwise on the screen. The bytes are
// overwritten in place so every figure sharing the matrix turns with it.
void CFigure::Rotate() {
  const int n = Width;
  std::vector<unsigned char> turned(matrix_->size());
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      turned[static_cast<std::size_t>(c) * n + (n - 1 - r)] = At(r, c);
    }
  }
  std::swap(Width, Height);
  std::copy(turned.begin(), turned.end(), matrix_->begin());
}

bool CFigure::Fits(const CGlass& glass, int x, int y) const {
  for (int r = 0; r < Height; ++r) {
    for (int c = 0; c < Width; ++c) {
      if (At(r, c) != 0 && glass.GetCell(x + c, y + r).Color != 0) return false;
    }
  }
  return true;
}

// Column by column, top to bottom within a column; a figure without colour is never written.
bool CFigure::Place(CGlass& glass, int x, int y) const {
  if (Color == 0) return true;
  bool inside = true;
  const GlassCell cell{Color, Style, SubStep};
  for (int c = 0; c < Width; ++c) {
    for (int r = 0; r < Height; ++r) {
      if (At(r, c) != 0 && !glass.SetCell(x + c, y + r, cell)) inside = false;
    }
  }
  return inside;
}

bool CFigure::Erase(CGlass& glass, int x, int y) const {
  for (int c = 0; c < Width; ++c) {
    for (int r = 0; r < Height; ++r) {
      if (At(r, c) != 0) glass.SetCell(x + c, y + r, GlassCell{});
    }
  }
  return true;
}
