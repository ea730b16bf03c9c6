#include "app/win32/ViewSurface.h"

#include <algorithm>
#include <cstdint>

void ViewSurface::EnsureSize(int width, int height) {
  const Surface& pixels = Pixels();
  if (pixels.Width() >= width && pixels.Height() >= height) return;
  Resize(std::max(width, pixels.Width()), std::max(height, pixels.Height()));
}

PixelRect ViewSurface::CopyTo(HDC dc, PixelRect rect) const {
  const Surface& pixels = Pixels();
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.width, pixels.Width());
  const int bottom = std::min(rect.y + rect.height, pixels.Height());
  PixelRect copied{};
  if (pixels.Bits() != nullptr && left < right && top < bottom) {
    copied = {left, top, right - left, bottom - top};
    // A DIB of the copied rows only, as wide as the store: its first row is
    // the rectangle's top, so the source's y is 0 whichever way DIBs count.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = pixels.Width();
    info.bmiHeader.biHeight = -copied.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    const uint32_t* rows = pixels.Bits() + static_cast<size_t>(top) * pixels.Width();
    SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(copied.width), static_cast<DWORD>(copied.height), left, 0, 0,
                      static_cast<UINT>(copied.height), rows, &info, DIB_RGB_COLORS);
  }
  // Beyond the pixels (a window larger than the glass before its first fit).
  const int rectRight = rect.x + rect.width;
  const int rectBottom = rect.y + rect.height;
  if (rectRight > pixels.Width()) {
    const int from = std::max(rect.x, pixels.Width());
    PatBlt(dc, from, rect.y, rectRight - from, rect.height, BLACKNESS);
  }
  if (rectBottom > pixels.Height()) {
    const int from = std::max(rect.y, pixels.Height());
    PatBlt(dc, rect.x, from, rect.width, rectBottom - from, BLACKNESS);
  }
  return copied;
}

void ViewSurface::Show(const Damage& damage) {
  if (window_ == nullptr) return;
  HDC dc = GetDC(window_);
  if (dc == nullptr) return;
  for (const PixelRect& rect : damage.Rects()) CopyTo(dc, rect);
  ReleaseDC(window_, dc);
}
