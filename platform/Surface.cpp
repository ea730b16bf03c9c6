#include "platform/Surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// No store is made larger than this many pixels (256 MiB); a bigger request
// leaves the surface without a store.
constexpr int64_t kMaxPixels = int64_t{1} << 26;

constexpr int64_t kShortRow = 32;

// Clips rect to [0, width) x [0, height); false when nothing is left.
bool ClipTo(PixelRect& rect, int width, int height) {
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{rect.x} + rect.width, width);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.y} + rect.height, height);
  if (left >= right || top >= bottom) {
    return false;
  }
  rect = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
  return true;
}

}  // namespace

Surface::Surface(int width, int height) { Reallocate(width, height); }

Surface::Surface(int width, int height, uint32_t* bits, std::shared_ptr<void> owner)
    : width_(bits != nullptr ? width : 0), height_(bits != nullptr ? height : 0), pixels_(std::move(owner), bits) {}

void Surface::Reallocate(int width, int height) {
  pixels_.reset();
  width_ = 0;
  height_ = 0;
  if (width <= 0 || height <= 0 || int64_t{width} * height > kMaxPixels) {
    return;
  }
  // calloc: a black store whose pages stay untouched until drawn on.
  pixels_.reset(
      static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), sizeof(uint32_t))),
      [](uint32_t* p) { std::free(p); });
  if (pixels_) {
    width_ = width;
    height_ = height;
  }
}

uint32_t Surface::ColorAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) {
    return 0;
  }
  return FromPixel(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void Surface::Fill(PixelRect rect, uint32_t color) {
  if (!ClipTo(rect, width_, height_)) {
    return;
  }
  // One row pixel by pixel, the others copied from it (memcpy is the faster store).
  uint32_t* first = pixels_.get() + static_cast<size_t>(rect.y) * width_ + rect.x;
  std::fill_n(first, rect.width, ToPixel(color));
  const size_t rowBytes = static_cast<size_t>(rect.width) * sizeof(uint32_t);
  for (uint32_t* row = first + width_; row < first + static_cast<size_t>(rect.height) * width_; row += width_) {
    std::memcpy(row, first, rowBytes);
  }
}

void Surface::CopyFrom(const Surface& source, PixelRect from, int toX, int toY) {
  // Clip against both stores at once: cut the left and top edges where either
  // side starts outside, then the width and height where either side ends.
  int64_t sx = from.x;
  int64_t sy = from.y;
  int64_t dx = toX;
  int64_t dy = toY;
  const int64_t cutX = std::max<int64_t>({0, -sx, -dx});
  const int64_t cutY = std::max<int64_t>({0, -sy, -dy});
  sx += cutX;
  dx += cutX;
  sy += cutY;
  dy += cutY;
  const int64_t w = std::min<int64_t>({int64_t{from.width} - cutX, source.width_ - sx, width_ - dx});
  const int64_t h = std::min<int64_t>({int64_t{from.height} - cutY, source.height_ - sy, height_ - dy});
  if (w <= 0 || h <= 0) {
    return;
  }

  const uint32_t* in = source.pixels_.get() + sy * source.width_ + sx;
  uint32_t* out = pixels_.get() + dy * width_ + dx;
  const size_t rowBytes = static_cast<size_t>(w) * sizeof(uint32_t);
  if (&source == this && dy > sy) {
    // Overlapping copy downwards within one store: bottom row first.
    for (int64_t i = h - 1; i >= 0; --i) {
      std::memmove(out + i * width_, in + i * width_, rowBytes);
    }
    return;
  }
  if (&source == this) {
    for (int64_t i = 0; i < h; ++i, in += width_, out += width_) {
      std::memmove(out, in, rowBytes);
    }
    return;
  }
  if (w <= kShortRow) {
    // Tiles: rows this short copy faster inline than through a call each.
    for (int64_t i = 0; i < h; ++i, in += source.width_, out += width_) {
      std::copy_n(in, w, out);
    }
    return;
  }
  for (int64_t i = 0; i < h; ++i, in += source.width_, out += width_) {
    std::memcpy(out, in, rowBytes);
  }
}
