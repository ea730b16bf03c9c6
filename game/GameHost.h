#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/RemoteKeyMessage.h"

class WindowSurface;

// Everything the tick and the key handling need from their surroundings. The
// game view implements it over the window; the headless host implements it for
// the tests and the simulator.
class GameHost {
 public:
  virtual ~GameHost() = default;

  // Invalidate the whole client area and update at once: exactly one
  // synchronous paint of the view, with or without erasing the background.
  virtual void Repaint(bool erase) = 0;
  // The view window's drawing surface, for the burst and the game-over frame.
  virtual WindowSurface* AcquireWindowSurface() = 0;
  virtual void ReleaseWindowSurface(WindowSurface* surface) = 0;
  [[nodiscard]] virtual int ClientHeight() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Asynchronous: starts the sound and returns.
  virtual void PlaySound(const char* file) = 0;
  virtual void Sleep(int milliseconds) = 0;
  // Milliseconds, the platform's tick count.
  [[nodiscard]] virtual uint32_t TickCount() const = 0;
  // End of a game: asks for a name when the score enters the records table.
  virtual void OfferRecord() = 0;
  // Sizes the frame so that the view's client area is the glass.
  virtual void FitFrameToGlass() = 0;
  [[nodiscard]] virtual int AllLevel() const = 0;
  [[nodiscard]] virtual int LevelNumber() const = 0;
  // One read of the key channel, never waiting: a record only when exactly 12 bytes arrived.
  virtual std::optional<RemoteKeyMessage> ReadKeyRecord() = 0;
  // The digit of the player number: 1, 2, or 0 without a channel.
  [[nodiscard]] virtual int PlayerNumber() const = 0;
};
