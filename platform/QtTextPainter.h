#pragma once

#include "platform/TextPainter.h"

// Text through QPainter on a QImage that wraps the surface's own pixels, with
// faces picked explicitly from the DejaVu fonts so frames look the same on
// every machine. Needs a QGuiApplication while it is used.
class QtTextPainter final : public TextPainter {
 public:
  QtTextPainter();
  ~QtTextPainter() override;

  int DrawText(Surface& surface, TextFont font, int x, int y, std::string_view text,
               uint32_t color) override;
  void DrawCentred(Surface& surface, TextFont font, PixelRect box, std::string_view text,
                   uint32_t color) override;
  int DrawOpaque(Surface& surface, TextFont font, int x, int y, std::string_view text,
                 uint32_t color, uint32_t background) override;
};
