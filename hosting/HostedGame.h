#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "game/GameInput.h"
#include "game/GlassDrawing.h"
#include "render/StatusLabels.h"

class CFigure;
class CGlass;
class CRecords;
class Game;
class GameClock;
class GameLayer;
class GamePlayer;
class GameSession;
class GameWindow;
class KeySource;
class PictureSource;
class PlayerPrompts;
class TextPainter;
class TickSettings;
class WindowSurface;

// What a host is to the rules, role by role; each outlives the hosted game.
struct HostRoles {
  GameClock& clock;
  GameWindow& window;
  GamePlayer& player;
  KeySource& keys;
  TickSettings& settings;
  PlayerPrompts& prompts;  // the name dialog and the close question
};

// What a host brings besides its roles; everything given outlives the hosted game.
struct HostParts {
  // How the frames are drawn: in pixels onto the window surface, as the
  // painter's random draws only (no frame is made), or not at all (the rules alone).
  enum class Drawing { Pixels, DrawsOnly, None };

  uint32_t seed = 0;  // what the view seeds the random sequence with: its tick count
  Drawing drawing = Drawing::Pixels;
  WindowSurface* surface = nullptr;   // where the paints go; none: a surface nobody sees
  TextPainter* text = nullptr;        // the frames' fonts; none draws no text
  PictureSource* pictures = nullptr;  // the background pictures; none finds no picture
  StatusLabels labels;                // the status line's words
  GlassDrawingFactory makeDrawing;    // another drawing side than Drawing's (tests)
  bool records = true;                // the records table, "records.dat" in the current directory
  GameLayer* layer = nullptr;         // a journal recorder or replayer, when there is one
};

class HostedGame;

// The one way to host the game. Builds it in the view's order from the
// process's start-up state: the records table, the first figure, the glass
// with its drawing side, the figure's colour, the seed. Whatever passes
// between the host and the game passes through the layer, when there is one.
// The host then forwards its events to what comes back.
[[nodiscard]] std::unique_ptr<HostedGame> HostGame(const HostRoles& roles, HostParts parts);

// A game as its host sees it: the calls into the rules (timers, keys,
// characters, the loss of the focus), the view's paints and the host's events,
// all through the layer. Destroying it is the view's destruction: the layer
// hears that the game ended, then the records table is written.
class HostedGame final : public GameInput {
 public:
  ~HostedGame() override;
  HostedGame(const HostedGame&) = delete;
  HostedGame& operator=(const HostedGame&) = delete;

  void Tick(int timerId) override;
  void KeyDown(uint32_t key) override;
  void KeyUp(uint32_t key) override;
  void Char(unsigned character) override;
  void KillFocus() override;
  // One paint of the view: the frame of DrawAll onto the window surface and
  // "Pause..." over it while paused, presented once.
  void Paint();

  // The host's events, in the order a run goes through them.
  void Started(int period);  // the view's window exists and timer 1 runs at period
  void SettingsShown();      // the settings were loaded or a settings dialog closed
  void PeriodChanged(int milliseconds);
  void Fitted();                        // the left button fitted the window
  void Command(std::string_view name);  // a document command: new, open, save, save-as
  void Closing();                       // the frame was asked to close

  // What the player role does at a game over: the name prompt when the score
  // enters the records table.
  void OfferRecord();

  [[nodiscard]] Game& GetGame();
  [[nodiscard]] const Game& GetGame() const;
  [[nodiscard]] CGlass& Glass();
  [[nodiscard]] const CGlass& Glass() const;
  [[nodiscard]] CFigure& Figure();
  // The glass's drawing side (frames, tiles, pictures), which the game draws with.
  [[nodiscard]] GlassDrawing& Drawing();
  [[nodiscard]] CRecords* Records() { return records_.get(); }
  // The player's answers as the game gets them.
  [[nodiscard]] PlayerPrompts& Prompts() { return *prompts_; }
  // The paints made (a replay makes only its journal's).
  [[nodiscard]] int Paints() const { return paints_; }

 private:
  class Roles;
  friend std::unique_ptr<HostedGame> HostGame(const HostRoles& roles, HostParts parts);

  HostedGame(const HostRoles& roles, HostParts parts);
  [[nodiscard]] GlassDrawingFactory MakeDrawing(PictureSource& pictures);
  [[nodiscard]] TextPainter& Text();
  [[nodiscard]] WindowSurface& Destination();

  HostRoles hostRoles_;
  HostParts parts_;
  GameLayer& layer_;
  std::unique_ptr<Roles> roles_;
  std::unique_ptr<TextPainter> noText_;
  std::unique_ptr<WindowSurface> unseen_;  // where the frames go when the host gives no surface
  PlayerPrompts* prompts_ = nullptr;
  // Built in this order: the records table, then the session.
  std::unique_ptr<CRecords> records_;
  std::unique_ptr<GameSession> session_;
  GameInput* input_ = nullptr;  // the game, or the layer over it
  int paints_ = 0;
};
