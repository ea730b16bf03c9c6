#include "game/GameSession.h"

#include "game/FigureTable.h"
#include "game/NoGlassDrawing.h"
#include "game/Random.h"

namespace {

[[nodiscard]] std::unique_ptr<GlassDrawing> MakeDrawing(const GlassDrawingFactory& makeDrawing, const CGlass& glass) {
  if (makeDrawing) return makeDrawing(glass);
  return std::make_unique<NoGlassDrawing>();
}

}  // namespace

// The drawing side comes after the first figure: it loads the first picture.
GameSession::GameSession(const GlassDrawingFactory& makeDrawing, uint32_t seed, GameHost& host)
    : figure_(MakeFirstFigure()),
      glass_(kColumns, kRows),
      drawing_(MakeDrawing(makeDrawing, glass_)),
      game_(glass_, figure_, *drawing_, host) {
  figure_.Color = FirstFigureColor();
  Random::Seed(seed);
}
