#pragma once

#include <cstdint>
#include <vector>

#include "platform/Surface.h"

// Pixels of the glass area, as blocks of columns in each pixel row: at most
// 64 blocks a row, each at least one column wide (13 columns for a glass 800
// pixels wide). Adding a rectangle adds every block it touches and fills gaps
// of up to five blocks in its rows, so a row may hold pixels that were never
// added: the painter treats those like the others.
class RowSpans {
 public:
  static constexpr int kBlocksPerRow = 64;

  // width x height pixels, none in the set.
  void Reset(int width, int height);
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return static_cast<int>(rows_.size()); }
  [[nodiscard]] int BlockWidth() const { return block_; }

  // Cut to the glass area; an empty rectangle adds nothing.
  void Add(PixelRect rect);
  void Add(const RowSpans& other);
  void AddAll() { Add(PixelRect{0, 0, width_, Height()}); }
  void Clear();

  [[nodiscard]] bool Empty() const { return top_ == bottom_; }
  // Some pixel of rect is in the set.
  [[nodiscard]] bool Meets(PixelRect rect) const;
  // Every pixel of rect (cut to the glass area) is in the set.
  [[nodiscard]] bool Covers(PixelRect rect) const;
  // The pixels that Add(rect) would bring into the set, as rectangles.
  [[nodiscard]] std::vector<PixelRect> Missing(PixelRect rect) const;
  // The set as rectangles, each a run of rows with the same run of blocks;
  // made again only after the set changed, and good until it does.
  [[nodiscard]] const std::vector<PixelRect>& Rects() const;

 private:
  // rect within the glass area; false when nothing is left.
  [[nodiscard]] bool Clip(PixelRect& rect) const;
  // The blocks that the columns of a clipped rect touch.
  [[nodiscard]] uint64_t Blocks(const PixelRect& rect) const;
  // Each run of set bits of a row's blocks, as columns cut to the area.
  template <typename Visit>
  void ForEachRun(uint64_t blocks, Visit visit) const;

  int width_ = 0;
  int block_ = 1;                 // columns
  std::vector<uint8_t> blockOf_;  // each column's block
  std::vector<uint64_t> rows_;
  // The rows outside [top_, bottom_) hold nothing.
  int top_ = 0;
  int bottom_ = 0;
  mutable std::vector<PixelRect> rects_;  // Rects() as last made
  mutable bool rectsKnown_ = false;
};
