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
#include "testing/RecordingText.h"
#include "testing/ScreenWindow.h"
#include "testing/TempDirectory.h"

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

// A picture search that never finds a picture.
class NoPictures final : public PictureSource {
 public:
  bool Next(Surface& /*store*/) override { return false; }
};

// An 80 x 50 glass with the real painter, tiles rebuilt (cell size 10), and a
// window surface larger than the glass, filled with a mark colour, for the
// frames. The pictures are the game's unless others are given.
struct PaintedGlass {
  static constexpr uint32_t kMark = 0x123456;

  explicit PaintedGlass(TextPainter& text, bool rebuild = true, PictureSource& pictures = PictureSource::Shared(),
                        const StatusLabels& labels = {})
      : painter(std::make_unique<GlassPainter>(glass, text, pictures, labels)) {
    if (rebuild) {
      RebuildTiles(25);
    }
    window.Resize(820, 520);
    window.Overdraw([](Surface& pixels) {
      pixels.Fill({0, 0, 820, 520}, kMark);
      return PixelRect{0, 0, 820, 520};
    });
    window.Present();
    window.shows = 0;
  }

  // The tick's tile rebuild: CellSize becomes 10 whatever is asked, then the tiles are painted.
  void RebuildTiles(int /*requestedSize*/) {
    glass.CellSize = 10;
    painter->PaintTiles();
  }

  CGlass glass{80, 50};
  std::unique_ptr<GlassPainter> painter;
  ScreenWindow window;
};

// Rectangles as "{x,y,width,height} " each, for comparing lists of them.
inline std::string RectsText(const std::vector<PixelRect>& rects) {
  std::string text;
  for (const PixelRect& r : rects) {
    text += '{';
    text += std::to_string(r.x) + ',' + std::to_string(r.y) + ',' + std::to_string(r.width) + ',' +
            std::to_string(r.height);
    text += "} ";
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
