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
  rows_.assign(static_cast<size_t>(std::max(height, 0)), Span{});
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
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    Span& span = rows_[static_cast<size_t>(y)];
    if (span.Empty()) {
      span = {rect.x, rect.x + rect.width};
    } else {
      span = {std::min(span.left, rect.x), std::max(span.right, rect.x + rect.width)};
    }
  }
}

void RowSpans::Add(const RowSpans& other) {
  const int rows = std::min(Height(), other.Height());
  for (int y = 0; y < rows; ++y) {
    const Span& span = other.rows_[static_cast<size_t>(y)];
    if (!span.Empty()) Add(PixelRect{span.left, y, span.right - span.left, 1});
  }
}

void RowSpans::Clear() { std::fill(rows_.begin(), rows_.end(), Span{}); }

bool RowSpans::Empty() const {
  return std::all_of(rows_.begin(), rows_.end(), [](const Span& span) { return span.Empty(); });
}

bool RowSpans::Meets(PixelRect rect) const {
  if (!Clip(rect)) return false;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const Span& span = rows_[static_cast<size_t>(y)];
    if (span.left < rect.x + rect.width && span.right > rect.x && !span.Empty()) return true;
  }
  return false;
}

bool RowSpans::Holds(PixelRect rect) const {
  if (!Clip(rect)) return true;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const Span& span = rows_[static_cast<size_t>(y)];
    if (span.left > rect.x || span.right < rect.x + rect.width) return false;
  }
  return true;
}

std::vector<PixelRect> RowSpans::Missing(PixelRect rect) const {
  RectBuilder missing;
  if (!Clip(rect)) return missing.Take();
  const int left = rect.x;
  const int right = rect.x + rect.width;
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const Span& span = rows_[static_cast<size_t>(y)];
    if (span.Empty()) {
      missing.Add(y, left, right);
      continue;
    }
    missing.Add(y, left, span.left);    // hull to the left of the span
    missing.Add(y, span.right, right);  // and to its right
  }
  return missing.Take();
}

std::vector<PixelRect> RowSpans::Rects() const {
  RectBuilder rects;
  for (int y = 0; y < Height(); ++y) {
    const Span& span = rows_[static_cast<size_t>(y)];
    rects.Add(y, span.left, span.right);
  }
  return rects.Take();
}
