#include "render/ViewPaint.h"

#include <algorithm>

#include "game/Glass.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"
#include "render/GlassPainter.h"

namespace {

constexpr int kPauseTop = 100;
constexpr uint32_t kWhite = 0xFFFFFF;

}  // namespace

void PaintGameView(CGlass& glass, WindowSurface& surface, bool paused, TextPainter& text) {
  glass.SetDestination(&surface);
  GlassPainter::HoldPresents(true);
  glass.DrawAll();
  GlassPainter::HoldPresents(false);
  if (paused) {
    // On the window only: the next frame copied there replaces it.
    const PixelRect box{0, kPauseTop, glass.PixelWidth(), std::max(0, glass.PixelHeight() - kPauseTop)};
    text.DrawCentred(surface.Pixels(), TextFont::Pause, box, "Pause...", kWhite);
  }
  surface.Present();
}
