#include "platform/Damage.h"

#include <algorithm>
#include <cstdint>

namespace {

[[nodiscard]] PixelRect Union(PixelRect a, PixelRect b) {
  const int left = std::min(a.x, b.x);
  const int top = std::min(a.y, b.y);
  const int right = std::max(a.x + a.width, b.x + b.width);
  const int bottom = std::max(a.y + a.height, b.y + b.height);
  return {left, top, right - left, bottom - top};
}

[[nodiscard]] bool Within(PixelRect inner, PixelRect outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

}  // namespace

void Damage::Add(PixelRect rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  if (!rects_.empty()) {
    PixelRect& last = rects_.back();
    const bool below = rect.y >= last.y && rect.y <= last.y + last.height;
    const bool columns = rect.x <= last.x + last.width && rect.x + rect.width >= last.x;
    if (below && columns) {
      last = Union(last, rect);
      return;
    }
  }
  if (static_cast<int>(rects_.size()) >= kMaxRects) {
    const PixelRect bounds = Union(Bounds(), rect);
    rects_.assign(1, bounds);
    return;
  }
  rects_.push_back(rect);
}

void Damage::RemoveWithin(PixelRect shown) {
  std::erase_if(rects_, [shown](const PixelRect& rect) { return Within(rect, shown); });
}

PixelRect Damage::Bounds() const {
  if (rects_.empty()) return {};
  PixelRect bounds = rects_.front();
  for (const PixelRect& rect : rects_) bounds = Union(bounds, rect);
  return bounds;
}

long long Damage::Area() const {
  long long area = 0;
  for (const PixelRect& rect : rects_) area += int64_t{rect.width} * rect.height;
  return area;
}
