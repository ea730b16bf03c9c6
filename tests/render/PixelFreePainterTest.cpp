// The pixel-free painter stands in for the painter where no frame is shown, so
// it must take the very same random numbers and pictures at every call.
#include <gtest/gtest.h>

#include <functional>
#include "game/Glass.h"
#include "game/Random.h"
#include "platform/Surface.h"
#include "platform/TextPainter.h"
#include "render/GlassPainter.h"
#include "render/PixelFreePainter.h"
#include "testing/RenderTestSupport.h"

namespace {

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

Outcome Painted(bool pixels, int cellSize, const std::function<void(CGlass&)>& action) {
  NullTextPainter text;
  CountedPictures pictures;
  Random::Seed(31);
  CGlass glass(80, 50, pixels ? MakeGlassPainter(text, pictures) : MakePixelFreePainter(pictures));
  glass.CellSize = cellSize;
  action(glass);
  return {Random::State(), pictures.calls};
}

TEST(PixelFreePainter, TakesThePaintersDrawsAndPicturesAtEveryCall) {
  const ScopedWorkDir dir;
  const struct {
    const char* name;
    std::function<void(CGlass&)> action;
  } actions[] = {
      {"construction", [](CGlass&) {}},
      {"PaintTiles", [](CGlass& g) { g.RebuildTiles(3); }},
      {"DrawField", [](CGlass& g) { g.DrawField(); }},
      {"FinishFrame", [](CGlass& g) { g.FinishFrame(); }},
      {"DrawAll twice",
       [](CGlass& g) {
         g.DrawAll();
         g.DrawAll();
       }},
      {"tiles, cells and frames",
       [](CGlass& g) {
         g.BlitTile(3, 4, {0xFF, 0, 0});
         g.SaveFrame();
         g.RestoreFrame();
         g.DrawRateText(60);
       }},
      {"NextBackground", [](CGlass& g) { g.NextBackground(); }},
  };
  for (const int cellSize : {0, 1, 2, 3, 7, 10, 25}) {
    for (const auto& a : actions) {
      const Outcome painter = Painted(true, cellSize, a.action);
      const Outcome pixelFree = Painted(false, cellSize, a.action);
      EXPECT_EQ(pixelFree.randomState, painter.randomState) << a.name << " at cell size " << cellSize;
      EXPECT_EQ(pixelFree.pictures, painter.pictures) << a.name << " at cell size " << cellSize;
    }
  }
}

}  // namespace
