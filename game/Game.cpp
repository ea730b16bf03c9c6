/*
 * Runs the rules on timer ticks: a tick takes the falling figure off the glass, shifts or lowers
 * it, and puts it back or locks it. Locking clears full rows, spawns the next figure and, when
 * that has no room, ends the game and empties the glass. Key handling changes the same state
 * between ticks, mostly by setting flags that the next tick reads, while a rotation acts at once.
 * Position and glass must agree, because the figure is erased at the position held in the state.
 */
#include "game/Game.h"

#include <cstdlib>
#include <string>

#include "game/Figure.h"
#include "game/FigureTable.h"
#include "game/GameHost.h"
#include "game/Glass.h"
#include "game/GlassDrawing.h"
#include "game/RowClearing.h"
#include "game/Snapshot.h"
#include "game/TimerPeriod.h"

namespace {

constexpr int kMoveDelayOnKey = 85;  // the next tick that reaches the sideways step moves
// Ticks a second at timer 1's start period, compared before the increment: a second every 42 ticks.
constexpr float kTicksPerSecond = 1000.0f / kStartPeriod;
constexpr int kSpawnRow = 5;
constexpr int kStartupFitAt = 19;
constexpr int kStartupFitLimit = 20;
constexpr int kBackgroundStep = 1000;
constexpr int kGameOverWaitMs = 1000;
constexpr const char* kGameOverSound = "EXORCISM.wav";

struct CharCommand {
  unsigned code;
  bool save;  // otherwise load
};

// The S and L keys on an English and on a Russian layout, in Windows-1251.
constexpr CharCommand kCharCommands[] = {
    {0x53, true}, {0x73, true}, {0xDB, true}, {0xFB, true}, {0x4C, false}, {0x6C, false}, {0xC4, false}, {0xE4, false},
};

}  // namespace

Game::Game(CGlass& glass, CFigure& figure, GlassDrawing& drawing, GameHost& host)
    : glass_(glass), figure_(figure), drawing_(drawing), host_(host) {}

void Game::Tick(int timerId) {
  GameState& s = state_;
  s.TickCount = static_cast<int32_t>(static_cast<uint32_t>(s.TickCount) + 1u);  // wraps, never UB
  // Stands before the timer test, so the first tick loads the snapshot whichever timer sent it.
  if (s.TickCount == 1) Char('L');
  if (timerId == 2 || s.GameOverBusy) return;
  host_.SetTitle("PLAYER-" + std::to_string(host_.PlayerNumber()));
  // Read before the pause test, since a remote record can end the pause.
  PollRemoteKey();
  AdvanceStartupFit();
  if (s.Paused != 0) return;

  CountPlayTime();
  // The figure comes off the glass so that the tests below do not meet its own cells, and so that
  // the snapshot saved next is taken without it.
  figure_.Erase(glass_, s.FigureX, s.FigureY);
  if (s.TickCount % 10 == 5) Char('S');
  ++figure_.SubStep;
  if (MoveSideways()) return;
  // SubStep grows by one a tick, so at CellSize 10 a row takes ten ticks, or one with the drop
  // held. A tick that ends in a sideways move skips this step but keeps its count, hence the test
  // for at least CellSize.
  if (figure_.SubStep >= glass_.CellSize || s.DropHeld) {
    ++s.FigureY;
    figure_.SubStep = 0;
  }
  glass_.Level = host_.AllLevel() == 1 ? glass_.Score / 2000 + 1 : host_.LevelNumber();
  // Looks one row ahead: the figure locks where it stands as soon as the row below has no room.
  if (figure_.Fits(glass_, s.FigureX, s.FigureY + 1)) {
    figure_.Place(glass_, s.FigureX, s.FigureY);
  } else {
    LockFigure();
  }
  FinishFullTick();
}

void Game::PollRemoteKey() {
  const std::optional<RemoteKeyMessage> record = host_.ReadKeyRecord();
  if (!record) return;
  // Clearing the pause first means that a remote P, which toggles it, always leaves the game
  // paused.
  state_.Paused = 0;
  if (record->Message == kWmKeyUp) KeyUp(record->KeyCode);
  if (record->Message == kWmKeyDown) KeyDown(record->KeyCode);
}

// Counts on every tick that gets past the early exits, paused or not, until the fit has run.
void Game::AdvanceStartupFit() {
  int32_t& countdown = state_.StartupFitCountdown;
  if (countdown <= 0 || countdown >= kStartupFitLimit) return;
  ++countdown;
  // The countdown starts at 1, so the fit comes on the 18th counted tick; -1 then keeps it from
  // running again.
  if (countdown == kStartupFitAt) {
    host_.FitFrameToGlass();
    countdown = -1;
  }
}

void Game::CountPlayTime() {
  const float before = state_.TimeTicks;
  state_.TimeTicks += 1.0f;
  if (before > kTicksPerSecond) {
    glass_.PlayTime += 1.0;
    state_.TimeTicks = 0.0f;
  }
}

// True when the figure moved: the tick then ends after one repaint.
bool Game::MoveSideways() {
  GameState& s = state_;
  if (!s.LeftHeld && !s.RightHeld) return false;
  const int32_t before = s.MoveDelay;
  s.MoveDelay = before + 1;
  // After a move the delay runs 0, 1, 2 and the third tick moves again, while the 85 set by a key
  // press passes at once. A blocked try also restarts the count.
  if (before <= 1) return false;
  s.MoveDelay = 0;
  const int d = s.RightHeld ? 1 : -1;
  s.FigureX += d;
  if (figure_.Fits(glass_, s.FigureX, s.FigureY + 1)) {
    figure_.Place(glass_, s.FigureX, s.FigureY);
    host_.Repaint(false);
    return true;
  }
  s.FigureX -= d;
  return false;
}

void Game::LockFigure() {
  GameState& s = state_;
  figure_.SubStep = 0;
  figure_.Place(glass_, s.FigureX, s.FigureY);
  {
    const ScopedWindowSurface surface = host_.AcquireWindowSurface();
    // Rows are cleared before the next figure is placed, so the collapse cannot shift it.
    ClearFullRows(glass_, drawing_, surface.Get(), host_);
  }

  SpawnFigure(figure_);
  s.FigureY = kSpawnRow;
  if (figure_.Fits(glass_, s.FigureX, kSpawnRow)) {
    figure_.Place(glass_, s.FigureX, kSpawnRow);
  } else {
    EndGame();
  }
  // The next figure falls at normal speed until another key down for Down arrives.
  s.DropHeld = false;
}

// The figure that did not fit is shown, then stays the falling figure of the next game.
void Game::EndGame() {
  GameState& s = state_;
  figure_.Place(glass_, s.FigureX, kSpawnRow);
  {
    const ScopedWindowSurface surface = host_.AcquireWindowSurface();
    drawing_.DrawAll(surface.Get());
  }
  // Ticks that arrive during the sound, the wait and the record prompt return early on this flag.
  s.GameOverBusy = true;
  host_.PlaySound(kGameOverSound);
  host_.Sleep(kGameOverWaitMs);
  // Must precede the reset, which sets the score to 0.
  host_.OfferRecord();
  glass_.Reset();
  host_.Repaint(true);
  s.GameOverBusy = false;
  ++gamesOver_;
}

void Game::FinishFullTick() {
  GameState& s = state_;
  const int requested = host_.ClientHeight() / glass_.Rows;
  // A client height of 420 over 50 rows asks for 8, but the cells stay at 10 and the tiles are
  // repainted; the frame fit below then brings the window to the glass.
  if (requested != glass_.CellSize) RebuildTiles(requested);
  host_.Repaint(true);
  // The absolute difference also catches a score that fell: from 1500 back to 0 brings a new
  // background.
  if (std::llabs(static_cast<long long>(s.BackgroundScore) - glass_.Score) > kBackgroundStep) {
    s.BackgroundScore = glass_.Score;
    drawing_.NextBackground();
  }
  host_.FitFrameToGlass();
}

void Game::RebuildTiles(int /*requestedSize*/) {
  glass_.CellSize = 10;
  drawing_.PaintTiles();
}

void Game::KeyDown(uint32_t key) {
  GameState& s = state_;
  switch (key) {
    case VirtualKey::Down:
      s.DropHeld = true;
      break;
    case VirtualKey::Left:
      s.LeftHeld = true;
      s.MoveDelay = kMoveDelayOnKey;
      break;
    case VirtualKey::Right:
      s.RightHeld = true;
      s.MoveDelay = kMoveDelayOnKey;
      break;
    case VirtualKey::Pause:
    case VirtualKey::P:
      s.Paused ^= 1;
      break;
    default:
      break;
  }
  // Must run before the rotation, because it needs the shape as it was placed. After keys other
  // than Up, the next tick that passes the pause test puts the figure back.
  figure_.Erase(glass_, s.FigureX, s.FigureY);
  if (key == VirtualKey::Up) RotateWithKicks();
}

// In place, then one column left, then one right, in the figure's own row only.
void Game::RotateWithKicks() {
  GameState& s = state_;
  figure_.Rotate();
  for (const int kick : {0, -1, 1}) {
    if (figure_.Fits(glass_, s.FigureX + kick, s.FigureY)) {
      figure_.Place(glass_, s.FigureX + kick, s.FigureY);
      s.FigureX += kick;
      host_.Repaint(false);
      return;
    }
  }
  // Three more quarter turns complete the circle and restore the old orientation, also in the
  // table entry that shares the matrix.
  for (int i = 0; i < 3; ++i) figure_.Rotate();
  figure_.Place(glass_, s.FigureX, s.FigureY);
}

void Game::KeyUp(uint32_t key) {
  switch (key) {
    case VirtualKey::Down:
      state_.DropHeld = false;
      break;
    case VirtualKey::Left:
      state_.LeftHeld = false;
      break;
    case VirtualKey::Right:
      state_.RightHeld = false;
      break;
    default:
      break;
  }
}

void Game::KillFocus() {
  state_.Paused = 1;
  host_.Repaint(false);
}

void Game::Char(unsigned character) {
  for (const CharCommand& command : kCharCommands) {
    if (command.code != character) continue;
    if (command.save) {
      SaveSnapshot(glass_);
    } else {
      LoadSnapshot(glass_);
    }
    return;
  }
}
