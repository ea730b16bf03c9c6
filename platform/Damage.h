#pragma once

#include <vector>

#include "platform/ColumnRuns.h"
#include "platform/Surface.h"

// The parts of a window surface that differ from what the window shows, in
// horizontal bands of kBandRows rows. Each band keeps the rows it was damaged
// in, from its first to its last, and up to kSpansPerBand runs of columns
// within them (ColumnRuns: runs no further apart than kMergeGap join, and past
// the limit the two closest join). So no rectangle crosses a band's edge, and
// the window system gets a region of a modest number of rectangles: each one
// costs it about as much as a thousand pixels.
class Damage {
 public:
  static constexpr int kBandRows = 16;
  static constexpr int kSpansPerBand = 8;
  static constexpr int kMergeGap = 64;  // pixels

  // Empty rectangles and rows above 0 are ignored.
  void Add(PixelRect rect);
  // Drops every rectangle that lies wholly within shown.
  void RemoveWithin(PixelRect shown);
  void Clear();

  [[nodiscard]] bool Empty() const { return used_.empty(); }
  // Band by band, top down; a band's rectangles are left to right and share
  // its rows. Bands next to each other with the same runs make one rectangle.
  [[nodiscard]] std::vector<PixelRect> Rects() const;
  [[nodiscard]] PixelRect Bounds() const;
  // Pixels covered.
  [[nodiscard]] long long Area() const;

 private:
  struct Band {
    int top = 0;
    int bottom = 0;  // one past the last row
    ColumnRuns<kSpansPerBand> runs;
  };

  std::vector<Band> bands_;  // by index y / kBandRows
  std::vector<int> used_;    // indices of the bands with runs, in no order
};
