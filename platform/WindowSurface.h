#pragma once

#include "platform/Surface.h"

// The view window's drawing surface: what is copied to it reaches the screen
// when it is presented, also while the tick blocks (the burst animation).
class WindowSurface {
 public:
  WindowSurface() = default;
  virtual ~WindowSurface() = default;
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;

  [[nodiscard]] Surface& Pixels() { return pixels_; }
  [[nodiscard]] const Surface& Pixels() const { return pixels_; }
  // Shows what the surface holds now.
  virtual void Present() {}

 private:
  Surface pixels_;
};
