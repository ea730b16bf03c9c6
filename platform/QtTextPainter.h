#pragma once

#include <memory>

#include "platform/TextPainter.h"

// Text through QPainter on a QImage that wraps the surface's own pixels, with
// faces picked explicitly from the DejaVu fonts so frames look the same on
// every machine. Needs a QGuiApplication while it is used.
//
// The faces: Status is DejaVu Serif at a 35-pixel cell, condensed to an average
// advance of 17 over the status line's characters; Pause is DejaVu Sans at a 60-pixel cell, stretched to 30; System
// is DejaVu Sans at a 16-pixel cell.
class QtTextPainter final : public TextPainter {
 public:
  QtTextPainter();
  ~QtTextPainter() override;
  QtTextPainter(const QtTextPainter&) = delete;
  QtTextPainter& operator=(const QtTextPainter&) = delete;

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
