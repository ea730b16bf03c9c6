#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/Glass.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"
#include "render/BackgroundSearch.h"
#include "render/GlassPainter.h"
#include "tests/support/TempDirectory.h"

// Runs a test in a fresh temporary directory with no picture drive mapped and
// the shared picture search back at its start.
class ScopedWorkDir {
 public:
  ScopedWorkDir() { ResetPictureSources(); }
  ~ScopedWorkDir() { ResetPictureSources(); }
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return dir_.Path(); }

 private:
  static void ResetPictureSources() {
    unsetenv("VORDEX_DRIVE_M");
    BackgroundSearch::Shared().Restart();
  }

  TempDirectory dir_{"vordex-render"};
};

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

// Records the texts a frame asks for; every character is 10 pixels wide.
class RecordingText final : public TextPainter {
 public:
  struct Call {
    TextFont font;
    int x;
    int y;
    std::string text;
    uint32_t color;
    bool opaque;
    uint32_t background;
  };
  int DrawText(Surface&, TextFont font, int x, int y, std::string_view text, uint32_t color) override {
    calls.push_back({font, x, y, std::string(text), color, false, 0});
    return x + 10 * static_cast<int>(text.size());
  }
  PixelRect DrawCentred(Surface&, TextFont font, PixelRect box, std::string_view text, uint32_t color) override {
    calls.push_back({font, box.x, box.y, std::string(text), color, false, 0});
    return box;
  }
  PixelRect DrawOpaque(Surface&, TextFont font, int x, int y, std::string_view text, uint32_t color,
                       uint32_t background) override {
    calls.push_back({font, x, y, std::string(text), color, true, background});
    return {x, y, 10 * static_cast<int>(text.size()), 16};
  }
  std::vector<Call> calls;
};

// An 80 x 50 glass with the real painter, tiles rebuilt (cell size 10), and a
// window surface larger than the glass, filled with a mark colour.
struct PaintedGlass {
  static constexpr uint32_t kMark = 0x123456;

  explicit PaintedGlass(TextPainter& text, bool rebuild = true)
      : glass(80, 50, [this, &text](CGlass& g) {
          auto made = std::make_unique<GlassPainter>(g, text);
          painter = made.get();
          return made;
        }) {
    if (rebuild) {
      glass.RebuildTiles(25);
    }
    window.Resize(820, 520);
    window.Overdraw([](Surface& pixels) {
      pixels.Fill({0, 0, 820, 520}, kMark);
      return PixelRect{0, 0, 820, 520};
    });
    window.Present();
    window.shows = 0;
    glass.SetDestination(&window);
  }

  GlassPainter* painter = nullptr;
  CGlass glass;
  ScreenWindow window;
};

// Rectangles as "{x,y,width,height} " each, for comparing lists of them.
inline std::string RectsText(const std::vector<PixelRect>& rects) {
  std::string text;
  for (const PixelRect& r : rects) {
    text += "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) + "," +
            std::to_string(r.height) + "} ";
  }
  return text;
}

// The generator's state after n more draws.
inline uint32_t StateAfter(uint32_t state, int draws) {
  for (int i = 0; i < draws; ++i) {
    state = state * 214013u + 2531011u;
  }
  return state;
}
