// Text through GDI on real surfaces: the text's own colour inside the place it
// was asked for and nothing outside, a transparent or an opaque ground,
// Cyrillic, centring, and surfaces too small or without a store.
#include "platform/win32/GdiTextPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/Surface.h"

namespace {

constexpr uint32_t kGround = 0x00203040;
constexpr uint32_t kRed = 0x000000FF;

// What a text left on a surface of the ground colour.
struct Marks {
  int count = 0;  // pixels that changed
  PixelRect bounds;
  int exact = 0;           // of them, pixels of the text's colour itself
  bool onlyBlends = true;  // every changed pixel lies between the ground and the text's colour
};

// Each channel of pixel between those of the ground and of the colour, as an
// antialiased edge is (Wine smooths the system font, Windows' is a bitmap font).
[[nodiscard]] bool Between(uint32_t pixel, uint32_t colour) {
  for (int shift = 0; shift < 24; shift += 8) {
    const uint32_t p = pixel >> shift & 0xFF, g = kGround >> shift & 0xFF, c = colour >> shift & 0xFF;
    if (p < std::min(g, c) || p > std::max(g, c)) return false;
  }
  return true;
}

[[nodiscard]] Marks MarksOn(const Surface& surface, uint32_t colour) {
  Marks marks;
  int left = surface.Width(), top = surface.Height(), right = -1, bottom = -1;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      const uint32_t pixel = surface.ColorAt(x, y);
      if (pixel == kGround) continue;
      ++marks.count;
      marks.exact += pixel == colour;
      marks.onlyBlends = marks.onlyBlends && Between(pixel, colour);
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x);
      bottom = std::max(bottom, y);
    }
  }
  if (marks.count > 0) marks.bounds = {left, top, right - left + 1, bottom - top + 1};
  return marks;
}

[[nodiscard]] Surface Ground(int width, int height) {
  Surface surface(width, height);
  surface.Fill({0, 0, width, height}, kGround);
  return surface;
}

TEST(GdiTextPainter, TheFontsHaveTheirCells) {
  const GdiTextPainter painter;
  EXPECT_NEAR(painter.CellHeight(TextFont::Status), 35, 1);
  // Wine's font matching may come a pixel short of the cell asked for.
  EXPECT_NEAR(painter.CellHeight(TextFont::Pause), 60, 1);
  EXPECT_GT(painter.CellHeight(TextFont::System), 0);
}

// Latin and Cyrillic texts in each font: drawn in the text's colour,
// within the cell from (x, y) and the advance returned, and every raw pixel
// keeps the store's set top byte.
TEST(GdiTextPainter, DrawsInItsColourWithinItsCell) {
  struct Case {
    TextFont font;
    std::string text;
  };
  const Case cases[] = {
      {TextFont::Status, "PLAYER-1"},
      {TextFont::Status, "\xD0\xA1\xD1\x87\xD0\xB5\xD1\x82: 2000"},   // "Счет: 2000"
      {TextFont::Pause, "\xD0\x9F\xD0\x90\xD0\xA3\xD0\x97\xD0\x90"},  // "ПАУЗА"
      {TextFont::System, "25 fps"},
  };
  GdiTextPainter painter;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Surface surface = Ground(800, 200);
    const int end = painter.DrawText(surface, c.font, 40, 30, c.text, kRed);
    EXPECT_GT(end, 40 + static_cast<int>(c.text.size()));
    const Marks marks = MarksOn(surface, kRed);
    ASSERT_GT(marks.count, 20);
    EXPECT_GT(marks.exact, 0);
    EXPECT_TRUE(marks.onlyBlends);
    EXPECT_GE(marks.bounds.x, 40 - 8);
    EXPECT_GE(marks.bounds.y, 30);
    EXPECT_LE(marks.bounds.x + marks.bounds.width, end + 8);
    EXPECT_LE(marks.bounds.y + marks.bounds.height, 30 + painter.CellHeight(c.font));
    for (int i = 0; i < surface.Width() * surface.Height(); ++i) ASSERT_EQ(surface.Bits()[i] >> 24, 0xFFu) << i;
  }
}

TEST(GdiTextPainter, AnOpaqueGroundFillsTheCellBehindTheText) {
  GdiTextPainter painter;
  Surface surface = Ground(400, 100);
  constexpr uint32_t kBlack = 0;
  const PixelRect drawn = painter.DrawOpaque(surface, TextFont::System, 10, 10, "PLAYER-2", kRed, kBlack);
  // The cell's first column, left of the first glyph, is the ground's colour.
  EXPECT_EQ(surface.ColorAt(10, 10), kBlack);
  EXPECT_EQ(surface.ColorAt(9, 10), kGround);
  EXPECT_LE(drawn.x, 10);
  EXPECT_GE(drawn.x + drawn.width, 10 + 8);
}

TEST(GdiTextPainter, ACentredLineStandsInTheMiddleOfItsBox) {
  GdiTextPainter painter;
  Surface surface = Ground(800, 500);
  const PixelRect box{0, 200, 800, 100};
  const PixelRect drawn = painter.DrawCentred(surface, TextFont::Pause, box, "PAUSE", kRed);
  const Marks marks = MarksOn(surface, kRed);
  ASSERT_GT(marks.count, 0);
  const int middle = marks.bounds.x + marks.bounds.width / 2;
  EXPECT_NEAR(middle, 400, 8);
  EXPECT_GE(marks.bounds.y, 200);
  EXPECT_GE(marks.bounds.x, drawn.x);
  EXPECT_LE(marks.bounds.x + marks.bounds.width, drawn.x + drawn.width);
}

// Texts at the edges, past them and on surfaces without a store are cut or dropped, never a fault.
TEST(GdiTextPainter, TextsOutsideTheSurfaceAreCut) {
  GdiTextPainter painter;
  Surface surface = Ground(50, 20);
  EXPECT_GT(painter.DrawText(surface, TextFont::Status, -30, -10, "WWWWWWWW", kRed), -30);
  EXPECT_EQ(painter.DrawText(surface, TextFont::Status, 5000, 5000, "W", kRed) > 5000, true);
  Surface none;
  EXPECT_GT(painter.DrawText(none, TextFont::Status, 0, 0, "W", kRed), 0);
  EXPECT_EQ(painter.DrawCentred(none, TextFont::Pause, {0, 0, 10, 10}, "W", kRed).width, 0);
  const std::string longText(100000, 'W');
  EXPECT_LE(painter.DrawText(surface, TextFont::System, 0, 0, longText, kRed), 4096);
}

}  // namespace
