#pragma once

#include <cstdint>
#include <cstring>

#include "platform/Damage.h"
#include "platform/Surface.h"
#include "platform/WindowSurface.h"

// A window that keeps what it has been shown: each present puts the damaged
// rectangles of the surface on its screen, and counts.
class ScreenWindow final : public WindowSurface {
 public:
  // Every pixel of the surface is on the screen.
  [[nodiscard]] bool ScreenShowsSurface() const {
    const Surface& pixels = Pixels();
    if (screen.Width() != pixels.Width() || screen.Height() != pixels.Height()) return false;
    return pixels.Bits() == nullptr ||
           std::memcmp(screen.Bits(), pixels.Bits(),
                       static_cast<size_t>(pixels.Width()) * pixels.Height() * sizeof(uint32_t)) == 0;
  }

  Surface screen;
  int shows = 0;
  long long shownPixels = 0;
  PixelRect lastShown;  // the bounds of the last damage shown

 protected:
  void Show(const Damage& damage) override {
    ++shows;
    shownPixels += damage.Area();
    lastShown = damage.Bounds();
    const Surface& pixels = Pixels();
    if (screen.Width() != pixels.Width() || screen.Height() != pixels.Height()) {
      screen.Reallocate(pixels.Width(), pixels.Height());
    }
    for (const PixelRect& rect : damage.Rects()) screen.CopyFrom(pixels, rect, rect.x, rect.y);
  }
};
