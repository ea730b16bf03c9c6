/*
 * Keeps the window's picture and works out how little of it has to be shown again. Resize,
 * CopyChanged and Overdraw call BeforeWrite before they touch pixels_, so that a window system
 * still reading the last picture can finish, and then note the changed rectangles in damage_.
 * Present hands that damage to Show unless a hold is alive. Rectangles drawn over the frame also
 * go into overdrawn_, where they wait for TakeOverdrawn.
 */
#include "platform/WindowSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

constexpr int kChunk = 16;  // pixels
constexpr size_t kChunkBytes = kChunk * sizeof(uint32_t);

// rect within both stores; empty when nothing is left.
[[nodiscard]] PixelRect ClipTo(PixelRect rect, const Surface& a, const Surface& b) {
  const int64_t left = std::max<int64_t>(rect.x, 0);
  const int64_t top = std::max<int64_t>(rect.y, 0);
  const int64_t right = std::min<int64_t>({int64_t{rect.x} + rect.width, a.Width(), b.Width()});
  const int64_t bottom = std::min<int64_t>({int64_t{rect.y} + rect.height, a.Height(), b.Height()});
  if (left >= right || top >= bottom) return {};
  return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
          static_cast<int>(bottom - top)};
}

}  // namespace

void WindowSurface::Resize(int width, int height) {
  BeforeWrite();
  pixels_.Reallocate(width, height);
  // The size is read back from the store, because a refused size leaves it 0 by 0.
  const PixelRect all{0, 0, pixels_.Width(), pixels_.Height()};
  damage_.Clear();
  damage_.Add(all);
  overdrawn_.Clear();
  overdrawn_.Add(all);
}

// No damage is added: the picture stays the same and only the memory behind it changes.
bool WindowSurface::MoveInto(Surface store) {
  if (store.Width() != pixels_.Width() || store.Height() != pixels_.Height() || store.Bits() == nullptr) return false;
  BeforeWrite();
  store.CopyFrom(pixels_, {0, 0, pixels_.Width(), pixels_.Height()}, 0, 0);
  pixels_ = std::move(store);
  return true;
}

void WindowSurface::CopyChanged(const Surface& frame, PixelRect rect) {
  rect = ClipTo(rect, frame, pixels_);
  if (rect.width == 0) return;
  BeforeWrite();
  if (!comparing_) {
    pixels_.CopyFrom(frame, rect, rect.x, rect.y);
    damage_.Add(rect);
    return;
  }
  for (int y = rect.y; y < rect.y + rect.height; ++y) {
    const uint32_t* in = frame.Bits() + static_cast<size_t>(y) * frame.Width() + rect.x;
    uint32_t* out = pixels_.Bits() + static_cast<size_t>(y) * pixels_.Width() + rect.x;
    // Equal rows must leave here: the pixel walks below have no bound of their own and stop only
    // at a difference.
    if (std::memcmp(in, out, static_cast<size_t>(rect.width) * sizeof(uint32_t)) == 0) continue;
    // From each end whole chunks by memcmp, then pixel by pixel within the chunk that differs.
    int first = 0;
    while (first + kChunk <= rect.width && std::memcmp(in + first, out + first, kChunkBytes) == 0) first += kChunk;
    while (in[first] == out[first]) ++first;
    int last = rect.width - 1;
    // For 40 pixels that differ at 18 and 20, first goes to 16, then 18; last drops from 39 to 23,
    // then walks to 20, so three pixels are copied.
    while (last - kChunk >= first) {
      const int start = last - kChunk + 1;
      if (std::memcmp(in + start, out + start, kChunkBytes) != 0) break;
      last -= kChunk;
    }
    while (in[last] == out[last]) --last;
    std::memcpy(out + first, in + first, static_cast<size_t>(last - first + 1) * sizeof(uint32_t));
    damage_.Add({rect.x + first, y, last - first + 1, 1});
  }
}

void WindowSurface::Overdraw(const std::function<PixelRect(Surface&)>& draw) {
  BeforeWrite();
  const PixelRect drawn = ClipTo(draw(pixels_), pixels_, pixels_);
  damage_.Add(drawn);
  overdrawn_.Add(drawn);
}

Damage WindowSurface::TakeOverdrawn() { return std::exchange(overdrawn_, {}); }

void WindowSurface::Present() {
  if (Held() || damage_.Empty()) return;
  // The two keep their storage from frame to frame.
  std::swap(damage_, shown_);
  // Damage that arises while Show runs gathers in damage_, apart from shown_, so the Clear below
  // does not lose it.
  const PresentHold showing(*this);
  Show(shown_);
  shown_.Clear();
}
