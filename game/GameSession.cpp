#include "game/GameSession.h"

#include "game/FigureTable.h"
#include "game/Random.h"

// The glass comes after the first figure: its drawing side takes numbers for the tiles.
GameSession::GameSession(const GlassDrawingFactory& makeDrawing, uint32_t seed, GameHost& host)
    : figure_(MakeFirstFigure()), glass_(kColumns, kRows, makeDrawing), game_(glass_, figure_, host) {
  figure_.Color = FirstFigureColor();
  Random::Seed(seed);
}
