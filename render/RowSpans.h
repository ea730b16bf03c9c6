#pragma once

#include <vector>

#include "platform/Surface.h"

// Pixels of the glass area, as one span of columns in each pixel row. Adding
// a rectangle gives each of its rows the hull of the span it had and the
// rectangle's columns, so a row's span may hold pixels between the two that
// were never added: the painter treats those like the others.
class RowSpans {
 public:
  // width x height pixels, none in the set.
  void Reset(int width, int height);
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return static_cast<int>(rows_.size()); }

  // Cut to the glass area; an empty rectangle adds nothing.
  void Add(PixelRect rect);
  void Add(const RowSpans& other);
  void AddAll() { Add(PixelRect{0, 0, width_, Height()}); }
  void Clear();

  [[nodiscard]] bool Empty() const;
  // Some pixel of rect is in the set.
  [[nodiscard]] bool Meets(PixelRect rect) const;
  // Every pixel of rect (cut to the glass area) is in the set.
  [[nodiscard]] bool Holds(PixelRect rect) const;
  // The pixels that Add(rect) would bring into the set, as rectangles.
  [[nodiscard]] std::vector<PixelRect> Missing(PixelRect rect) const;
  // The set as rectangles, each a run of rows with the same span.
  [[nodiscard]] std::vector<PixelRect> Rects() const;

 private:
  struct Span {
    int left = 0;
    int right = 0;  // one past the last column; empty when not above left
    [[nodiscard]] bool Empty() const { return right <= left; }
  };

  // rect within the glass area; false when nothing is left.
  [[nodiscard]] bool Clip(PixelRect& rect) const;

  int width_ = 0;
  std::vector<Span> rows_;
};
