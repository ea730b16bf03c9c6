#pragma once

#include <cstdint>
#include <cstdlib>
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

class CountingWindow final : public WindowSurface {
 public:
  void Present() override { ++presents; }
  int presents = 0;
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
  void DrawCentred(Surface&, TextFont font, PixelRect box, std::string_view text, uint32_t color) override {
    calls.push_back({font, box.x, box.y, std::string(text), color, false, 0});
  }
  int DrawOpaque(Surface&, TextFont font, int x, int y, std::string_view text, uint32_t color,
                 uint32_t background) override {
    calls.push_back({font, x, y, std::string(text), color, true, background});
    return x + 10 * static_cast<int>(text.size());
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
    window.Pixels().Reallocate(820, 520);
    window.Pixels().Fill({0, 0, 820, 520}, kMark);
    glass.SetDestination(&window);
  }

  GlassPainter* painter = nullptr;
  CGlass glass;
  CountingWindow window;
};

// The generator's state after n more draws.
inline uint32_t StateAfter(uint32_t state, int draws) {
  for (int i = 0; i < draws; ++i) {
    state = state * 214013u + 2531011u;
  }
  return state;
}
