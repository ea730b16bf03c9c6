#include "render/RowSpans.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Rectangles made row by row, top down: a piece with the columns of one that
// ended in the row just above makes that one a row taller.
class RectBuilder {
 public:
  void Add(int y, int left, int right) {
    if (right <= left) return;
    if (y != row_) {
      above_ = y == row_ + 1 ? std::move(here_) : std::vector<size_t>{};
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
  [[nodiscard]] std::vector<PixelRect> Take() { return std::move(rects_); }

 private:
  std::vector<PixelRect> rects_;
  std::vector<size_t> above_;  // the rectangles that reach the row above
  std::vector<size_t> here_;   // those that reach this row
  int row_ = -2;
};

}  // namespace

void RowSpans::Reset(int width, int height) {
  width_ = std::max(width, 0);
  rows_.assign(static_cast<size_t>(std::max(height, 0)), Row{});
  top_ = bottom_ = 0;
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

void RowSpans::Add(PixelRect rect) {
  if (!Clip(rect)) return;
  if (top_ == bottom_) {
    top_ = rect.y;
    bottom_ = rect.y + rect.height;
  } else {
    top_ = std::min(top_, rect.y);
    bottom_ = std::max(bottom_, rect.y + rect.height);
  }
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    rows_[static_cast<size_t>(y)].Add({rect.x, rect.x + rect.width}, kJoinGap);
  }
}

void RowSpans::Add(const RowSpans& other) {
  const int bottom = std::min(Height(), other.bottom_);
  for (int y = other.top_; y < bottom; ++y) {
    for (const Row::Run& run : other.rows_[static_cast<size_t>(y)].Runs()) {
      Add(PixelRect{run.left, y, run.right - run.left, 1});
    }
  }
}

void RowSpans::Clear() {
  for (int y = top_; y < bottom_; ++y) rows_[static_cast<size_t>(y)].Clear();
  top_ = bottom_ = 0;
}

bool RowSpans::Empty() const { return top_ == bottom_; }

bool RowSpans::Meets(PixelRect rect) const {
  if (!Clip(rect)) return false;
  const int bottom = std::min(rect.y + rect.height, bottom_);
  for (int y = std::max(rect.y, top_); y < bottom; ++y) {
    if (rows_[static_cast<size_t>(y)].Meets(rect.x, rect.x + rect.width)) return true;
  }
  return false;
}

bool RowSpans::Holds(PixelRect rect) const {
  if (!Clip(rect)) return true;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    if (!rows_[static_cast<size_t>(y)].Holds(rect.x, rect.x + rect.width)) return false;
  }
  return true;
}

std::vector<PixelRect> RowSpans::Missing(PixelRect rect) const {
  RectBuilder missing;
  if (!Clip(rect)) return missing.Take();
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const Row& row = rows_[static_cast<size_t>(y)];
    Row added = row;
    added.Add({rect.x, rect.x + rect.width}, kJoinGap);
    // Each run of the row after the add, less the runs it had before.
    for (const Row::Run& run : added.Runs()) {
      int from = run.left;
      for (const Row::Run& held : row.Runs()) {
        if (held.right <= run.left || held.left >= run.right) continue;
        missing.Add(y, from, held.left);
        from = held.right;
      }
      missing.Add(y, from, run.right);
    }
  }
  return missing.Take();
}

std::vector<PixelRect> RowSpans::Rects() const {
  RectBuilder rects;
  for (int y = top_; y < bottom_; ++y) {
    for (const Row::Run& run : rows_[static_cast<size_t>(y)].Runs()) rects.Add(y, run.left, run.right);
  }
  return rects.Take();
}
