#include "render/RowSpans.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>

namespace {

// Rectangles made row by row, top down: a piece with the columns of one that
// ended in the row just above makes that one a row taller.
class RectBuilder {
 public:
  // Builds into rects, which it empties first.
  explicit RectBuilder(std::vector<PixelRect>& rects) : rects_(rects) { rects_.clear(); }

  void Add(int y, int left, int right) {
    if (right <= left) return;
    if (y != row_) {
      // Swapped, not moved: both lists keep their storage from row to row.
      if (y == row_ + 1) {
        std::swap(above_, here_);
      } else {
        above_.clear();
      }
      here_.clear();
      row_ = y;
    }
    for (const size_t i : above_) {
      PixelRect& open = rects_[i];
      if (open.x == left && open.x + open.width == right) {
        ++open.height;
        here_.push_back(i);
        return;
      }
    }
    here_.push_back(rects_.size());
    rects_.push_back({left, y, right - left, 1});
  }
  // Row y holds the same pieces as the row just above: every rectangle that
  // reaches that row grows by one.
  void Repeat(int y) {
    for (const size_t i : here_) ++rects_[i].height;
    row_ = y;
  }
  [[nodiscard]] int Row() const { return row_; }

 private:
  std::vector<PixelRect>& rects_;
  std::vector<size_t> above_;  // the rectangles that reach the row above
  std::vector<size_t> here_;   // those that reach this row
  int row_ = -2;
};

// Gaps of up to five blocks between blocks of the set are filled: a run of
// pixels costs the painter about as much as composing a few blocks more. Each
// pass fills the zeros with a one no more than three blocks away on either
// side; what a first pass leaves of a gap of up to five, the second fills.
[[nodiscard]] uint64_t FillPass(uint64_t blocks) {
  uint64_t up = blocks | blocks << 1;
  up |= up << 2;
  uint64_t down = blocks | blocks >> 1;
  down |= down >> 2;
  return blocks | (up & down);
}

[[nodiscard]] uint64_t JoinNarrowGaps(uint64_t blocks) { return FillPass(FillPass(blocks)); }

}  // namespace

void RowSpans::Reset(int width, int height) {
  width_ = std::max(width, 0);
  block_ = std::max(1, (width_ + kBlocksPerRow - 1) / kBlocksPerRow);
  blockOf_.resize(static_cast<size_t>(width_));
  for (int x = 0; x < width_; ++x) blockOf_[static_cast<size_t>(x)] = static_cast<uint8_t>(x / block_);
  rows_.assign(static_cast<size_t>(std::max(height, 0)), 0);
  top_ = bottom_ = 0;
  rectsKnown_ = false;
}

bool RowSpans::Clip(PixelRect& rect) const {
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>(int64_t{rect.x} + rect.width, width_);
  const int64_t bottom = std::min<int64_t>(int64_t{rect.y} + rect.height, Height());
  if (left >= right || top >= bottom) return false;
  rect = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
  return true;
}

uint64_t RowSpans::Blocks(const PixelRect& rect) const {
  const int first = blockOf_[static_cast<size_t>(rect.x)];
  const int last = blockOf_[static_cast<size_t>(rect.x + rect.width - 1)];
  const uint64_t upTo = last >= kBlocksPerRow - 1 ? ~uint64_t{0} : (uint64_t{1} << (last + 1)) - 1;
  return upTo & ~((uint64_t{1} << first) - 1);
}

template <typename Visit>
void RowSpans::ForEachRun(uint64_t blocks, Visit visit) const {
  while (blocks != 0) {
    const int first = std::countr_zero(blocks);
    const uint64_t from = blocks >> first;
    const int length = from == ~uint64_t{0} >> first ? kBlocksPerRow - first : std::countr_one(from);
    visit(first * block_, std::min((first + length) * block_, width_));
    blocks &= length + first >= kBlocksPerRow ? 0 : ~uint64_t{0} << (first + length);
  }
}

void RowSpans::Add(PixelRect rect) {
  if (!Clip(rect)) return;
  rectsKnown_ = false;
  if (top_ == bottom_) {
    top_ = rect.y;
    bottom_ = rect.y + rect.height;
  } else {
    top_ = std::min(top_, rect.y);
    bottom_ = std::max(bottom_, rect.y + rect.height);
  }
  const uint64_t blocks = Blocks(rect);
  // Rows of a rectangle mostly hold the same blocks: each is joined once.
  uint64_t before = 0;
  uint64_t after = JoinNarrowGaps(blocks);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    uint64_t& row = rows_[static_cast<size_t>(y)];
    if ((row & blocks) == blocks) continue;
    if (row != before) {
      before = row;
      after = JoinNarrowGaps(row | blocks);
    }
    row = after;
  }
}

void RowSpans::Add(const RowSpans& other) {
  rectsKnown_ = false;
  if (other.block_ != block_) {
    for (const PixelRect& rect : other.Rects()) Add(rect);
    return;
  }
  const int bottom = std::min(Height(), other.bottom_);
  for (int y = other.top_; y < bottom; ++y) {
    const uint64_t blocks = other.rows_[static_cast<size_t>(y)];
    if (blocks == 0) continue;
    uint64_t& row = rows_[static_cast<size_t>(y)];
    row = JoinNarrowGaps(row | blocks);
    top_ = top_ == bottom_ ? y : std::min(top_, y);
    bottom_ = std::max(bottom_, y + 1);
  }
}

void RowSpans::Clear() {
  std::fill(rows_.begin() + top_, rows_.begin() + bottom_, 0);
  top_ = bottom_ = 0;
  rectsKnown_ = false;
}

bool RowSpans::Meets(PixelRect rect) const {
  if (!Clip(rect)) return false;
  const uint64_t blocks = Blocks(rect);
  const int bottom = std::min(rect.y + rect.height, bottom_);
  for (int y = std::max(rect.y, top_); y < bottom; ++y) {
    if ((rows_[static_cast<size_t>(y)] & blocks) != 0) return true;
  }
  return false;
}

bool RowSpans::Covers(PixelRect rect) const {
  if (!Clip(rect)) return true;
  const uint64_t blocks = Blocks(rect);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    if ((rows_[static_cast<size_t>(y)] & blocks) != blocks) return false;
  }
  return true;
}

std::vector<PixelRect> RowSpans::Missing(PixelRect rect) const {
  std::vector<PixelRect> rects;
  RectBuilder missing(rects);
  if (!Clip(rect)) return rects;
  const uint64_t blocks = Blocks(rect);
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const uint64_t row = rows_[static_cast<size_t>(y)];
    ForEachRun(JoinNarrowGaps(row | blocks) & ~row, [&](int left, int right) { missing.Add(y, left, right); });
  }
  return rects;
}

const std::vector<PixelRect>& RowSpans::Rects() const {
  if (rectsKnown_) return rects_;
  RectBuilder rects(rects_);
  for (int y = top_; y < bottom_; ++y) {
    const uint64_t blocks = rows_[static_cast<size_t>(y)];
    if (blocks != 0 && rects.Row() == y - 1 && blocks == rows_[static_cast<size_t>(y) - 1]) {
      rects.Repeat(y);
      continue;
    }
    ForEachRun(blocks, [&](int left, int right) { rects.Add(y, left, right); });
  }
  rectsKnown_ = true;
  return rects_;
}
