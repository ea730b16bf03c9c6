// The pixel-free painter stands in for the painter where no frame is shown, so
// it must take the very same random numbers and pictures at every call.
#include <gtest/gtest.h>

#include <functional>
#include "game/Glass.h"
#include "game/Random.h"
#include "platform/Surface.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"
#include "render/GlassPainter.h"
#include "render/PixelFreePainter.h"
#include "testing/RenderTestSupport.h"

namespace {

// Has no picture to give, so each run leaves the store untouched and the number of requests is all
// that can differ.
class CountedPictures final : public PictureSource {
 public:
  bool Next(Surface& /*store*/) override {
    ++calls;
    return false;
  }
  int calls = 0;
};

struct Outcome {
  uint32_t randomState;
  int pictures;
};

// A glass and the drawing side under test, with a window for its frames.
struct Drawn {
  CGlass& glass;
  GlassDrawing& drawing;
  WindowSurface& window;
};

// Builds a fresh glass and drawing for each run, so nothing one action leaves behind reaches the
// next; the final random state and the picture count are the result.
Outcome Painted(bool pixels, int cellSize, const std::function<void(Drawn&)>& action) {
  NullTextPainter text;
  CountedPictures pictures;
  // Seeding comes before the glass and drawing are built, so numbers drawn by their constructors
  // enter the compared state too.
  Random::Seed(31);
  CGlass glass(80, 50);
  const std::unique_ptr<GlassDrawing> drawing =
      (pixels ? MakeGlassPainter(text, pictures) : MakePixelFreePainter(pictures))(glass);
  WindowSurface window;
  // Set after construction: the size reaches the action but not the constructors.
  glass.CellSize = cellSize;
  Drawn drawn{glass, *drawing, window};
  action(drawn);
  return {Random::State(), pictures.calls};
}

TEST(PixelFreePainter, TakesThePaintersDrawsAndPicturesAtEveryCall) {
  const ScopedWorkDir dir;
  const struct {
    const char* name;
    std::function<void(Drawn&)> action;
  } actions[] = {
      {"construction", [](Drawn&) {}},
      {"PaintTiles",
       [](Drawn& d) {
         d.glass.CellSize = 10;  // the tick's tile rebuild
         d.drawing.PaintTiles();
       }},
      {"DrawField", [](Drawn& d) { d.drawing.DrawField(); }},
      {"FinishFrame", [](Drawn& d) { d.drawing.FinishFrame(d.window); }},
      {"DrawAll twice",
       [](Drawn& d) {
         // The second frame starts from what the first left, so a draw made only on a first or a
         // later frame shows up.
         d.drawing.DrawAll(d.window);
         d.drawing.DrawAll(d.window);
       }},
      {"tiles, cells and frames",
       [](Drawn& d) {
         d.drawing.BlitTile(3, 4, {0xFF, 0, 0});
         d.drawing.SaveFrame();
         d.drawing.RestoreFrame();
         d.drawing.DrawRateText(d.window, 60);
       }},
      {"NextBackground", [](Drawn& d) { d.drawing.NextBackground(); }},
  };
  for (const int cellSize : {0, 1, 2, 3, 7, 10, 25}) {
    for (const auto& a : actions) {
      // The painter's run is the reference and no absolute numbers are fixed: a change to its
      // draws fails here until the pixel-free painter makes the same change.
      const Outcome painter = Painted(true, cellSize, a.action);
      const Outcome pixelFree = Painted(false, cellSize, a.action);
      EXPECT_EQ(pixelFree.randomState, painter.randomState) << a.name << " at cell size " << cellSize;
      EXPECT_EQ(pixelFree.pictures, painter.pictures) << a.name << " at cell size " << cellSize;
    }
  }
}

}  // namespace
