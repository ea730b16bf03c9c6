/*
 * Checks Surface by drawing into small stores and reading the pixels back. Colours go in and come
 * out with red in the low byte, while the raw store holds red and blue exchanged under a set top
 * byte. The clipping tests run tables of cases: each starts from a ground of kMark, makes one Fill
 * or CopyFrom, and compares every pixel with a rule worked out in the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"

namespace {

constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kMark = 0x123456;

// A surface whose every pixel has its own colour, so a copy shows where each pixel came from.
Surface Numbered(int width, int height) {
  Surface surface(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Colours start at 1, so none is the black of a new store. They stay distinct only up to a
      // width of 64: pixel (3, 2) gets 1 + 3 + 128 = 132.
      surface.Fill({x, y, 1, 1}, static_cast<uint32_t>(1 + x + 64 * y));
    }
  }
  return surface;
}

// The right and bottom edges are exclusive, so a zero or negative width or height holds no pixel.
bool Inside(int x, int y, PixelRect r) { return x >= r.x && y >= r.y && x < r.x + r.width && y < r.y + r.height; }

TEST(Surface, NewStoreIsBlackAndColoursRoundTripInRgb32) {
  Surface surface(4, 3);
  EXPECT_EQ(surface.ColorAt(3, 2), 0u);
  surface.Fill({1, 1, 1, 1}, 0x00332211);  // blue 0x33, green 0x22, red 0x11
  EXPECT_EQ(surface.Bits()[1 * 4 + 1], 0xFF112233u);
  EXPECT_EQ(surface.ColorAt(1, 1), 0x00332211u);
  EXPECT_EQ(surface.ColorAt(-1, 0), 0u);
  EXPECT_EQ(surface.ColorAt(4, 0), 0u);
}

TEST(Surface, AbsurdSizesGiveNoStoreAndDrawingOnItDoesNothing) {
  // 1 << 20 each way fits an int, but the product is 2^40 pixels, past any 32-bit count.
  for (auto [w, h] : {std::pair{0, 10}, {-5, 10}, {10, -1}, {1 << 20, 1 << 20}}) {
    Surface surface(w, h);
    EXPECT_EQ(surface.Bits(), nullptr) << w << "x" << h;
    EXPECT_EQ(surface.Width(), 0);
    // No expectation follows these two calls; they only have to return.
    surface.Fill({0, 0, 10, 10}, kRed);
    surface.CopyFrom(Numbered(3, 3), {0, 0, 3, 3}, 0, 0);
  }
}

TEST(Surface, FillIsClippedToTheStore) {
  const std::vector<PixelRect> cases{
      {2, 1, 3, 2}, {-3, -2, 5, 4}, {5, 4, 10, 10}, {-100, 2, 1000, 1}, {8, 0, 2, 2}, {0, 0, -3, 4}, {3, 3, 0, 2},
  };
  for (const PixelRect& rect : cases) {
    Surface surface(8, 6);
    surface.Fill({0, 0, 8, 6}, kMark);
    surface.Fill(rect, kRed);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(surface.ColorAt(x, y), Inside(x, y, rect) ? kRed : kMark)
            << "rect " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << " at " << x << "," << y;
      }
    }
  }
}

TEST(Surface, CopyIsClippedOnBothSurfaces) {
  struct Case {
    PixelRect from;
    int toX;
    int toY;
  };
  const std::vector<Case> cases{
      {{0, 0, 5, 4}, 0, 0},   {{1, 1, 3, 2}, 4, 3},   {{0, 0, 5, 4}, -2, -1}, {{-2, -1, 5, 4}, 0, 0},
      {{3, 2, 10, 10}, 1, 1}, {{0, 0, 5, 4}, 6, 4},   {{0, 0, 5, 4}, 7, 5},   {{0, 0, 5, 4}, 9, 0},
      {{-10, 0, 5, 4}, 0, 0}, {{4, 3, 5, 5}, -4, -3},
  };
  const Surface source = Numbered(5, 4);
  for (const Case& c : cases) {
    Surface target(7, 6);
    target.Fill({0, 0, 7, 6}, kMark);
    target.CopyFrom(source, c.from, c.toX, c.toY);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        // Undoes the move to find the source pixel for (x, y). With from {-2, -1, 5, 4} and target
        // (0, 0), pixel (2, 1) comes from source (0, 0), while pixel (0, 0) would need (-2, -1)
        // and keeps kMark.
        const int sx = x - c.toX + c.from.x;
        const int sy = y - c.toY + c.from.y;
        const bool copied = Inside(sx, sy, c.from) && Inside(sx, sy, {0, 0, 5, 4});
        EXPECT_EQ(target.ColorAt(x, y), copied ? source.ColorAt(sx, sy) : kMark)
            << "from " << c.from.x << "," << c.from.y << " to " << c.toX << "," << c.toY << " at " << x << "," << y;
      }
    }
  }
}

TEST(Surface, CopyWithinOneStoreHandlesOverlap) {
  for (auto [dx, dy] : {std::pair{1, 1}, {-1, -1}, {2, 0}, {0, 2}, {-2, 1}}) {
    Surface surface = Numbered(8, 8);
    const Surface original = Numbered(8, 8);
    // Moved by (1, 1), a plain copy from the top down would overwrite row 3 before reading it; the
    // opposite move needs the opposite order.
    surface.CopyFrom(surface, {2, 2, 4, 4}, 2 + dx, 2 + dy);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(surface.ColorAt(2 + dx + x, 2 + dy + y), original.ColorAt(2 + x, 2 + y))
            << dx << "," << dy << " at " << x << "," << y;
      }
    }
  }
}

TEST(Surface, ReallocateGivesAFreshBlackStore) {
  Surface surface(3, 3);
  surface.Fill({0, 0, 3, 3}, kRed);
  surface.Reallocate(5, 2);
  EXPECT_EQ(surface.Width(), 5);
  EXPECT_EQ(surface.Height(), 2);
  EXPECT_EQ(surface.ColorAt(4, 1), 0u);
}

}  // namespace
