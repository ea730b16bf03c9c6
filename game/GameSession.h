#pragma once

#include <cstdint>
#include <memory>

#include "game/Figure.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "game/GlassDrawing.h"

class GameHost;

// One run of the rules: the glass, the falling figure, the glass's drawing
// side and the game, built in the order that makes a run reproducible from its
// seed. Every host builds its game through it (by HostGame).
//
// The host builds its settings and its records table first (a default table
// takes numbers from the random sequence); the session then makes the first
// figure (a copy of entry 0), the 80 x 50 glass with its drawing side, the
// first figure's colour (three draws), and seeds the random sequence.
class GameSession {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 50;
  // The glass at its cell size of 10: what the fitted window shows.
  static constexpr int kPixelWidth = kColumns * 10;
  static constexpr int kPixelHeight = kRows * 10;

  // The host is the game's view of its surroundings; it outlives the session.
  GameSession(const GlassDrawingFactory& makeDrawing, uint32_t seed, GameHost& host);

  [[nodiscard]] CGlass& Glass() { return glass_; }
  [[nodiscard]] const CGlass& Glass() const { return glass_; }
  [[nodiscard]] CFigure& Figure() { return figure_; }
  [[nodiscard]] const CFigure& Figure() const { return figure_; }
  [[nodiscard]] GlassDrawing& Drawing() { return *drawing_; }
  [[nodiscard]] Game& GetGame() { return game_; }
  [[nodiscard]] const Game& GetGame() const { return game_; }

 private:
  CFigure figure_;
  CGlass glass_;
  std::unique_ptr<GlassDrawing> drawing_;
  Game game_;
};
