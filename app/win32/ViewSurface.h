#pragma once

#include <windows.h>

#include "platform/WindowSurface.h"

// The game view's drawing surface on Windows. Its pixels are a 32-bit
// top-down DIB's (0xFFRRGGBB, rows packed), so a present puts each damaged
// rectangle on the window at once with SetDIBitsToDevice, through the
// window's own device context: the burst shows every frame while the tick blocks.
class ViewSurface final : public WindowSurface {
 public:
  ViewSurface() = default;

  // The window the presents go to; none shows nothing.
  void Attach(HWND window) { window_ = window; }
  // Grows the store to at least width x height; the pixels are kept only when it stays.
  void EnsureSize(int width, int height);
  // Puts the pixels under rect at the same place of dc; what lies beyond the
  // pixels is filled black. Returns the part that came from the pixels.
  PixelRect CopyTo(HDC dc, PixelRect rect) const;

 protected:
  void Show(const Damage& damage) override;

 private:
  HWND window_ = nullptr;
};
