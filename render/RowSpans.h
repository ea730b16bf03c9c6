#pragma once

#include <vector>

#include "platform/ColumnRuns.h"
#include "platform/Surface.h"

// Pixels of the glass area, as up to kSpansPerRow spans of columns in each
// pixel row (ColumnRuns). A span added no further than kJoinGap from another
// joins it with the columns between, and past the limit the two closest join,
// so a row may hold pixels between spans that were never added: the painter
// treats those like the others.
class RowSpans {
 public:
  static constexpr int kSpansPerRow = 8;
  static constexpr int kJoinGap = 16;  // pixels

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
  using Row = ColumnRuns<kSpansPerRow>;

  // rect within the glass area; false when nothing is left.
  [[nodiscard]] bool Clip(PixelRect& rect) const;

  int width_ = 0;
  std::vector<Row> rows_;
  // The rows outside [top_, bottom_) hold nothing.
  int top_ = 0;
  int bottom_ = 0;
};
