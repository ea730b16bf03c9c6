#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A pixel store of 32-bit pixels, 0xFFRRGGBB each (QImage's RGB32), rows packed
// with a stride of Width() pixels. Colours given to and read from it are in the
// rules' 0x00BBGGRR order. Every fill and copy is clipped to the stores; a
// surface without a store draws nothing.
class Surface {
 public:
  Surface() = default;
  Surface(int width, int height);  // black; the pages are zero until touched
  // The width x height pixels at bits, kept alive by owner for as long as the
  // surface lives (a segment shared with the window system).
  Surface(int width, int height, uint32_t* bits, std::shared_ptr<void> owner);
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;
  Surface(Surface&&) = default;
  Surface& operator=(Surface&&) = default;
  ~Surface() = default;

  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] uint32_t* Bits() { return pixels_.get(); }
  [[nodiscard]] const uint32_t* Bits() const { return pixels_.get(); }

  // 0x00BBGGRR of one pixel; 0 outside the store.
  [[nodiscard]] uint32_t ColorAt(int x, int y) const;
  void Fill(PixelRect rect, uint32_t color);
  void CopyFrom(const Surface& source, PixelRect from, int toX, int toY);
  // A new store of the given size, black (used when a picture becomes the store).
  void Reallocate(int width, int height);

  static constexpr uint32_t ToPixel(uint32_t color) {
    return 0xFF000000u | (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu);
  }
  static constexpr uint32_t FromPixel(uint32_t pixel) {
    return (pixel >> 16 & 0xFFu) | (pixel & 0xFF00u) | (pixel & 0xFFu) << 16;
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::shared_ptr<uint32_t[]> pixels_;
};
