#pragma once

#include <vector>

#include "platform/Surface.h"

// The parts of a window surface that differ from what the window shows, as
// rectangles. A rectangle that touches the last one from below, with columns
// that overlap or touch, widens it into one band; any other starts a new one.
// Past kMaxRects the rectangles give way to their bounds, so a long run of
// scattered changes costs one rectangle.
class Damage {
 public:
  static constexpr int kMaxRects = 64;

  // Empty rectangles are ignored.
  void Add(PixelRect rect);
  // Drops every rectangle that lies wholly within shown.
  void RemoveWithin(PixelRect shown);
  void Clear() { rects_.clear(); }

  [[nodiscard]] bool Empty() const { return rects_.empty(); }
  [[nodiscard]] const std::vector<PixelRect>& Rects() const { return rects_; }
  [[nodiscard]] PixelRect Bounds() const;
  // Pixels covered, overlaps counted once per rectangle.
  [[nodiscard]] long long Area() const;

 private:
  std::vector<PixelRect> rects_;
};
