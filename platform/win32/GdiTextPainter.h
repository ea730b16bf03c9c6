#pragma once

#include <memory>

#include "platform/TextPainter.h"

// Text through GDI: each text is drawn by TextOutW or DrawTextW into a
// 32-bit top-down DIB section, whose pixels are laid out as a Surface's, that
// holds a copy of the surface's pixels under the text; the copy then goes back.
// Fonts are the system's (Times New Roman for the status line at a 35-pixel
// cell and an average width of 17, Arial for the pause text at 60 by 30, the
// system font for the rest), drawn without antialiasing, in the rules' own
// 0x00BBGGRR colours, which are GDI's COLORREFs.
class GdiTextPainter final : public TextPainter {
 public:
  GdiTextPainter();
  ~GdiTextPainter() override;
  GdiTextPainter(const GdiTextPainter&) = delete;
  GdiTextPainter& operator=(const GdiTextPainter&) = delete;

  int DrawText(Surface& surface, TextFont font, int x, int y, std::string_view text, uint32_t color) override;
  PixelRect DrawCentred(Surface& surface, TextFont font, PixelRect box, std::string_view text, uint32_t color) override;
  PixelRect DrawOpaque(Surface& surface, TextFont font, int x, int y, std::string_view text, uint32_t color,
                       uint32_t background) override;

  // Height of the character cell and average character width of a font, in pixels.
  [[nodiscard]] int CellHeight(TextFont font) const;
  [[nodiscard]] int AverageWidth(TextFont font) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
