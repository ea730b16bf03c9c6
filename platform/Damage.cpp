/*
 * Gathers changed rectangles by cutting them at band edges and merging their columns into the
 * band's runs, then builds rectangles from the bands on request. used_ lists exactly the bands
 * that have runs, and whatever adds or empties runs must keep it so. bands_ is not shrunk by a
 * clear, so its entries are reused.
 */
#include "platform/Damage.h"

#include <algorithm>
#include <cstdint>

void Damage::Add(PixelRect rect) {
  if (rect.width <= 0 || rect.height <= 0) return;
  // Summed in 64 bits, because y + height may not fit an int.
  const int64_t bottom = int64_t{rect.y} + rect.height;
  for (int64_t y = std::max(rect.y, 0); y < bottom;) {
    const size_t index = static_cast<size_t>(y / kBandRows);
    // Rows 10 to 40 are cut into 10 to 16, 16 to 32 and 32 to 40, for bands 0, 1 and 2.
    const int64_t end = std::min<int64_t>(bottom, static_cast<int64_t>(index + 1) * kBandRows);
    if (index >= bands_.size()) bands_.resize(index + 1);
    Band& band = bands_[index];
    // A band without runs may hold old rows, so they are set here, not widened, and its index
    // enters used_ once.
    if (band.runs.Empty()) {
      used_.push_back(static_cast<int>(index));
      band.top = static_cast<int>(y);
      band.bottom = static_cast<int>(end);
    } else {
      band.top = std::min(band.top, static_cast<int>(y));
      band.bottom = std::max(band.bottom, static_cast<int>(end));
    }
    band.runs.Add({rect.x, rect.x + rect.width}, kMergeGap);
    y = end;
  }
}

void Damage::RemoveWithin(PixelRect shown) {
  const int64_t bottom = int64_t{shown.y} + shown.height;
  std::erase_if(used_, [&](int index) {
    Band& band = bands_[static_cast<size_t>(index)];
    // A band reaching outside the shown rows keeps all its runs, since they share one row range.
    if (band.top < shown.y || band.bottom > bottom) return false;
    band.runs.RemoveWithin(shown.x, shown.x + shown.width);
    return band.runs.Empty();
  });
}

void Damage::Clear() {
  for (const int index : used_) bands_[static_cast<size_t>(index)].runs.Clear();
  used_.clear();
}

std::vector<PixelRect> Damage::Rects() const {
  std::vector<int> order = used_;
  std::sort(order.begin(), order.end());
  std::vector<PixelRect> rects;
  const Band* above = nullptr;
  size_t aboveFirst = 0;  // where the rectangles of the band above start
  for (const int index : order) {
    const Band& band = bands_[static_cast<size_t>(index)];
    // aboveFirst stays put while bands match, so a third equal band stretches the same rectangles
    // again.
    if (above != nullptr && above->bottom == band.top && above->runs == band.runs) {
      for (size_t i = aboveFirst; i < rects.size(); ++i) rects[i].height = band.bottom - rects[i].y;
    } else {
      aboveFirst = rects.size();
      for (const auto& run : band.runs.Runs())
        rects.push_back({run.left, band.top, run.right - run.left, band.bottom - band.top});
    }
    above = &band;
  }
  return rects;
}

PixelRect Damage::Bounds() const {
  const std::vector<PixelRect> rects = Rects();
  if (rects.empty()) return {};
  int left = rects.front().x;
  int right = rects.front().x + rects.front().width;
  int bottom = rects.front().y + rects.front().height;
  // Rectangles come sorted by top, so the first one gives the top edge; the other edges need the
  // search.
  for (const PixelRect& rect : rects) {
    left = std::min(left, rect.x);
    right = std::max(right, rect.x + rect.width);
    bottom = std::max(bottom, rect.y + rect.height);
  }
  return {left, rects.front().y, right - left, bottom - rects.front().y};
}

long long Damage::Area() const {
  long long area = 0;
  // The rectangles do not overlap, so no pixel is counted twice.
  for (const PixelRect& rect : Rects()) area += int64_t{rect.width} * rect.height;
  return area;
}
