#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

class CGlass;
class Game;
class GameHost;
class GameInput;
class PictureSource;
class PlayerPrompts;

// What a host knows of the start when its window exists.
struct GameStart {
  int allLevel = 0;  // the two settings the rules read, as they are now
  int levelNumber = 0;
  int period = 0;        // timer 1, milliseconds
  int clientHeight = 0;  // the view's, before anything asked for it
  int player = 0;        // the key channel's player number
};

// A layer between a host and its game that everything crossing between them
// passes through: the calls into the rules, the host's answers to the rules,
// the background pictures, the player's answers to the prompts and the paints,
// and the host's events that shape what the rules are asked next. A journal
// recorder writes it all down; a journal replayer answers from a journal
// instead of the host; PassThrough() does nothing in between.
//
// HostGame (hosting/HostedGame.h) asks for each wrapper once, before it
// builds what uses it (the pictures before the glass, the host before the
// game, the input after it), and hands every paint of the view to Paint. The
// wrappers live as long as the layer, and the layer outlives the host.
class GameLayer {
 public:
  virtual ~GameLayer() = default;

  [[nodiscard]] virtual GameHost& WrapHost(GameHost& host) = 0;
  [[nodiscard]] virtual GameInput& WrapInput(GameInput& game) = 0;
  [[nodiscard]] virtual PictureSource& WrapPictures(PictureSource& pictures) = 0;
  [[nodiscard]] virtual PlayerPrompts& WrapPrompts(PlayerPrompts& prompts) = 0;
  // One paint of the view: paint composes the frame of DrawAll (12 draws) and
  // the pause text. The layer runs it, or not (a replay paints where its
  // journal says).
  virtual void Paint(const std::function<void()>& paint) = 0;

  // The host's events, in the order a run goes through them.
  virtual void Seeded(uint32_t /*seed*/) {}            // the end of the view's construction
  virtual void Started(const GameStart& /*start*/) {}  // the view's window exists
  virtual void SettingsShown() {}                      // the settings were loaded or a settings dialog closed
  virtual void PeriodChanged(int /*milliseconds*/) {}  // timer 1 re-timed after a settings dialog
  virtual void Fitted() {}                             // the left button fitted the window
  virtual void Command(std::string_view /*name*/) {}   // a document command: new, open, save, save-as
  virtual void Closing() {}                            // the frame was asked to close
  virtual void Ended(const Game& /*game*/, const CGlass& /*glass*/) {}  // the view is destroyed

  // Hands every wrapped thing straight on and runs every paint.
  [[nodiscard]] static GameLayer& PassThrough();
};
