#include "render/ViewPaint.h"

#include <algorithm>

#include "game/Glass.h"
#include "game/GlassDrawing.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"

namespace {

constexpr int kPauseTop = 100;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

void PaintGameView(GlassDrawing& drawing, const CGlass& glass, WindowSurface& surface, bool paused, TextPainter& text) {
  {
    // The frame's own present waits for the pause text.
    const WindowSurface::PresentHold hold = surface.HoldPresents();
    drawing.DrawAll(surface);
    if (paused) {
      // On the window only: the next frame copied there replaces it.
      const PixelRect box{0, kPauseTop, glass.PixelWidth(), std::max(0, glass.PixelHeight() - kPauseTop)};
      surface.Overdraw(
          [&](Surface& pixels) { return text.DrawCentred(pixels, TextFont::Pause, box, "Pause...", kWhite); });
    }
  }
  surface.Present();
}
