#pragma once

#include <array>
#include <cstdint>

#include "game/Figure.h"

// The seven shapes in table order, process-wide from start-up to the end.
// Their matrices turn with the falling figure that refers to them.
std::array<CFigure, 7>& FigureTable();
// The 3 x 3 T pointing right that every frame paints; it never falls.
const CFigure& DecorFigure();
// Puts every table matrix back to its start-up orientation (for tests).
void ResetFigureTable();

// The next figure after a lock: entry by a draw mod 100, turns by repeated draws
// mod 4, the single cell in 1 case of 40, colour from three draws mod 255 and
// style from a draw mod 5. Where it enters is the tick's business.
void SpawnFigure(CFigure& figure);

// The first figure of a run: a copy of entry 0 with a matrix of its own.
[[nodiscard]] CFigure MakeFirstFigure();
// Its colour from three draws mod 2 (blue, green, red), red when all are 0.
[[nodiscard]] uint32_t FirstFigureColor();
