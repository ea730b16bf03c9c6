#pragma once

#include <cstdint>

#include "game/GameInput.h"

class CFigure;
class CGlass;
class GameHost;
class GlassDrawing;

// The game state that the tick and the key handling share; one set per run.
// Nothing here is reset at a game over.
struct GameState {
  int32_t FigureX = 0;
  int32_t FigureY = 0;
  int32_t Paused = 0;  // 0 or 1, toggled by exclusive-or
  bool DropHeld = false;
  bool LeftHeld = false;
  bool RightHeld = false;
  int32_t MoveDelay = 0;
  int32_t TickCount = 0;
  float TimeTicks = 0.0f;
  bool GameOverBusy = false;
  int32_t StartupFitCountdown = 1;
  int32_t BackgroundScore = 0;
};

// Virtual-key codes the game reacts to.
namespace VirtualKey {
constexpr uint32_t Pause = 0x13;
constexpr uint32_t Left = 0x25;
constexpr uint32_t Up = 0x26;
constexpr uint32_t Right = 0x27;
constexpr uint32_t Down = 0x28;
constexpr uint32_t P = 0x50;
}  // namespace VirtualKey

// The game advances one step per timer message; keys act on its state between
// steps. The glass, the falling figure and the glass's drawing side belong to
// the session; the game only acts on them.
class Game final : public GameInput {
 public:
  Game(CGlass& glass, CFigure& figure, GlassDrawing& drawing, GameHost& host);

  void Tick(int timerId) override;
  void KeyDown(uint32_t key) override;
  void KeyUp(uint32_t key) override;
  void KillFocus() override;
  void Char(unsigned character) override;

  [[nodiscard]] const GameState& State() const { return state_; }
  [[nodiscard]] GameState& State() { return state_; }
  [[nodiscard]] int GamesOver() const { return gamesOver_; }

  // The tick's tile rebuild: CellSize becomes 10 whatever is asked, then the
  // tiles are painted at it.
  void RebuildTiles(int requestedSize);

 private:
  void PollRemoteKey();
  void AdvanceStartupFit();
  void CountPlayTime();
  [[nodiscard]] bool MoveSideways();
  void LockFigure();
  void EndGame();
  void FinishFullTick();
  void RotateWithKicks();

  CGlass& glass_;
  CFigure& figure_;
  GlassDrawing& drawing_;
  GameHost& host_;
  GameState state_;
  int gamesOver_ = 0;
};
