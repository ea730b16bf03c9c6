#pragma once

#include <string>

#include "game/ScopedWindowSurface.h"

// The view window as the rules see it: its paints, its drawing surface, its
// title and the fit of its frame around the glass.
class GameWindow {
 public:
  virtual ~GameWindow() = default;

  // Invalidate the whole client area and update at once: exactly one
  // synchronous paint of the view, with or without erasing the background.
  virtual void Repaint(bool erase) = 0;
  // The window's drawing surface, for the burst and the game-over frame.
  [[nodiscard]] virtual ScopedWindowSurface AcquireWindowSurface() = 0;
  [[nodiscard]] virtual int ClientHeight() const = 0;
  virtual void SetTitle(const std::string& title) = 0;
  // Sizes the frame so that the view's client area is the glass.
  virtual void FitFrameToGlass() = 0;
};
