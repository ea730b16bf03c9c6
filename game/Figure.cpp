#include "game/Figure.h"

#include <algorithm>

#include "game/Glass.h"

CFigure::CFigure(int width, int height, std::span<const unsigned char> bytes)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      matrix_(std::make_shared<std::vector<unsigned char>>(static_cast<std::size_t>(width_) * height_, 0)) {
  std::copy_n(bytes.begin(), std::min(bytes.size(), matrix_->size()), matrix_->begin());
}

CFigure::CFigure(const CFigure& other)
    : SubStep(other.SubStep),
      Color(other.Color),
      Style(other.Style),
      width_(other.width_),
      height_(other.height_),
      matrix_(std::make_shared<std::vector<unsigned char>>(*other.matrix_)) {}

CFigure& CFigure::operator=(const CFigure& other) = default;

CFigure::~CFigure() = default;

unsigned char CFigure::At(int row, int column) const {
  return (*matrix_)[static_cast<std::size_t>(row) * width_ + column];
}

// Element (r, c) goes to (c, n - 1 - r): clockwise on the screen. The bytes are
// overwritten in place so every figure sharing the matrix turns with it.
void CFigure::Rotate() {
  const int n = width_;
  std::vector<unsigned char> turned(matrix_->size());
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < n; ++c) {
      turned[static_cast<std::size_t>(c) * n + (n - 1 - r)] = At(r, c);
    }
  }
  std::swap(width_, height_);
  std::copy(turned.begin(), turned.end(), matrix_->begin());
}

bool CFigure::Fits(const CGlass& glass, int x, int y) const {
  for (int r = 0; r < height_; ++r) {
    for (int c = 0; c < width_; ++c) {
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
  for (int c = 0; c < width_; ++c) {
    for (int r = 0; r < height_; ++r) {
      if (At(r, c) != 0 && !glass.SetCell(x + c, y + r, cell)) inside = false;
    }
  }
  return inside;
}

bool CFigure::Erase(CGlass& glass, int x, int y) const {
  for (int c = 0; c < width_; ++c) {
    for (int r = 0; r < height_; ++r) {
      if (At(r, c) != 0) glass.SetCell(x + c, y + r, GlassCell{});
    }
  }
  return true;
}
