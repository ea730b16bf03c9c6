#pragma once

#include <cstdint>
#include <string_view>

#include "platform/Surface.h"

enum class TextFont {
  Status,  // character cell 35 pixels high, average width near 17, Cyrillic
  Pause,   // 60 by 30
  System,  // the window surface's own default font (the burst's rate text)
};

// Text on a surface, through the platform's font machinery. Texts are UTF-8.
class TextPainter {
 public:
  // No text draws further than this from its character cells: glyphs that
  // reach past them are cut there.
  static constexpr int kOverhang = 8;

  virtual ~TextPainter() = default;
  // Draws with the top left of the character cells at (x, y) on a transparent
  // background; returns x plus the text's width.
  virtual int DrawText(Surface& surface, TextFont font, int x, int y, std::string_view text, uint32_t color) = 0;
  // One line, centred horizontally in the box and aligned to its top, transparent
  // background. Returns the rectangle it may have drawn in.
  virtual PixelRect DrawCentred(Surface& surface, TextFont font, PixelRect box, std::string_view text,
                                uint32_t color) = 0;
  // Like DrawText but on an opaque background of the given colour (the window
  // surface's default text attributes). Returns the rectangle it may have drawn in.
  virtual PixelRect DrawOpaque(Surface& surface, TextFont font, int x, int y, std::string_view text, uint32_t color,
                               uint32_t background) = 0;
};

// Draws nothing and measures every text as zero wide: for runs without fonts.
class NullTextPainter final : public TextPainter {
 public:
  int DrawText(Surface&, TextFont, int x, int, std::string_view, uint32_t) override { return x; }
  PixelRect DrawCentred(Surface&, TextFont, PixelRect, std::string_view, uint32_t) override { return {}; }
  PixelRect DrawOpaque(Surface&, TextFont, int, int, std::string_view, uint32_t, uint32_t) override { return {}; }
};
