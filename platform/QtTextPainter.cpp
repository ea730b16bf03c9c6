#include "platform/QtTextPainter.h"

// Placeholder until the text painter lands: draws nothing.
QtTextPainter::QtTextPainter() = default;
QtTextPainter::~QtTextPainter() = default;
int QtTextPainter::DrawText(Surface&, TextFont, int x, int, std::string_view, uint32_t) { return x; }
void QtTextPainter::DrawCentred(Surface&, TextFont, PixelRect, std::string_view, uint32_t) {}
int QtTextPainter::DrawOpaque(Surface&, TextFont, int x, int, std::string_view, uint32_t, uint32_t) {
  return x;
}
