/*
 * Checks the text painter by the pixels it leaves, not by stored pictures of glyphs. A test draws
 * on a surface of one ground colour, InkOn finds the box around the pixels that differ, and that
 * box is held against the cell height, the end position or the rectangle the painter returned.
 * Drawing on a surface without a store serves as a measurement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "platform/QtTextPainter.h"
#include "platform/Surface.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

// The box around every pixel that differs from the ground colour.
struct Ink {
  // The edges start the wrong way round, so the first differing pixel sets all four. Right and
  // bottom are inclusive.
  int left = 1 << 30;
  int top = 1 << 30;
  int right = -1;
  int bottom = -1;
  int count = 0;
};

// An Ink without pixels passes for any rectangle on the surface, so the caller has to establish
// that there is ink.
bool Within(const Ink& ink, PixelRect rect) {
  return ink.left >= rect.x && ink.top >= rect.y && ink.right < rect.x + rect.width &&
         ink.bottom < rect.y + rect.height;
}

Ink InkOn(const Surface& surface, uint32_t ground) {
  Ink ink;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.ColorAt(x, y) != ground) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x);
        ink.bottom = std::max(ink.bottom, y);
        ++ink.count;
      }
    }
  }
  return ink;
}

TEST(QtTextPainter, FontsHaveTheirCellHeightsAndAverageWidths) {
  QtTextPainter text;
  EXPECT_EQ(text.CellHeight(TextFont::Status), 35);
  // The status line's own characters average 17 pixels, so its four texts
  // (43 characters, 40 pixels in and 25 apart) end just past the glass's 800.
  Surface surface(1200, 40);
  const std::string_view line = "ОЧКИ 000000 ЛИНИЙ 000 УРОВЕНЬ 01ВРЕМЯ 00:00";
  // Drawn from 0, the returned end is the whole advance. The divisor counts characters, since
  // line.size() counts bytes and a Cyrillic letter takes two in UTF-8.
  EXPECT_NEAR(text.DrawText(surface, TextFont::Status, 0, 0, line, kWhite) / 43.0, 17, 0.5);
  EXPECT_EQ(text.CellHeight(TextFont::Pause), 60);
  EXPECT_NEAR(text.AverageWidth(TextFont::Pause), 30, 1);
  EXPECT_NEAR(text.CellHeight(TextFont::System), 16, 1);
}

TEST(QtTextPainter, CyrillicTextIsDrawnWithinItsCellAndMeasured) {
  QtTextPainter text;
  Surface surface(400, 60);
  const int end = text.DrawText(surface, TextFont::Status, 10, 5, "ОЧКИ 000000", kWhite);
  const Ink ink = InkOn(surface, 0);
  ASSERT_GT(ink.count, 100);
  EXPECT_GE(ink.left, 10);
  EXPECT_GE(ink.top, 5);
  EXPECT_LT(ink.bottom, 5 + 35);
  EXPECT_LE(ink.right, end);
  EXPECT_GT(end - 10, 11 * 12);  // eleven characters of a wide face
  // InkOn with a white ground counts the pixels that are not white; taking them from 400 * 60 =
  // 24000 leaves the pure white ones.
  EXPECT_GT(surface.Width() * surface.Height() - InkOn(surface, kWhite).count, 0) << "no glyph pixel is pure white";
}

TEST(QtTextPainter, MeasuresWithoutAStore) {
  QtTextPainter text;
  Surface none;
  Surface some(300, 40);
  EXPECT_EQ(text.DrawText(none, TextFont::Status, 7, 0, "ВРЕМЯ 00:00", kWhite),
            text.DrawText(some, TextFont::Status, 7, 0, "ВРЕМЯ 00:00", kWhite));
}

TEST(QtTextPainter, OpaqueTextFillsItsCellWithTheGround) {
  QtTextPainter text;
  Surface surface(200, 40);
  const PixelRect drawn = text.DrawOpaque(surface, TextFont::System, 20, 0, "FPS=250", 0x000000, kWhite);
  Surface none;
  const int end = text.DrawText(none, TextFont::System, 20, 0, "FPS=250", 0x000000);
  // The untouched surface is black, so the ink found here is the white cell and not the black
  // letters.
  const Ink ground = InkOn(surface, 0);
  EXPECT_TRUE(Within(ground, drawn)) << "everything it drew is in the rectangle it returns";
  EXPECT_EQ(ground.left, 20);
  EXPECT_EQ(ground.top, 0);
  // The end is one past the last column, while right is the last column itself.
  EXPECT_EQ(ground.right, end - 1);
  EXPECT_EQ(ground.bottom, text.CellHeight(TextFont::System) - 1);
  int glyph = 0;  // black pixels inside the white ground
  for (int y = ground.top; y <= ground.bottom; ++y) {
    for (int x = ground.left; x <= ground.right; ++x) glyph += surface.ColorAt(x, y) == 0 ? 1 : 0;
  }
  EXPECT_GT(glyph, 20);
}

TEST(QtTextPainter, CentredTextStandsInTheMiddleOfTheBoxAtItsTop) {
  QtTextPainter text;
  Surface surface(800, 500);
  const PixelRect drawn = text.DrawCentred(surface, TextFont::Pause, {0, 100, 800, 400}, "Pause...", kWhite);
  const Ink ink = InkOn(surface, 0);
  ASSERT_GT(ink.count, 0);
  EXPECT_TRUE(Within(ink, drawn)) << "everything it drew is in the rectangle it returns";
  EXPECT_LT(drawn.width, 400) << "and that rectangle is the text's, not the box's";
  EXPECT_NEAR((ink.left + ink.right) / 2, 400, 4);
  EXPECT_GE(ink.top, 100);
  // The Pause cell is 60 high, so text at the top of the box ends before row 160. Centring it down
  // the 400 rows would put it at 270 to 330.
  EXPECT_LT(ink.bottom, 160);
}

}  // namespace
