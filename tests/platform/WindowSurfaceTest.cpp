#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Damage.h"
#include "platform/WindowSurface.h"
#include "testing/RenderTestSupport.h"

namespace {

constexpr uint32_t kGround = 0x203040;
constexpr uint32_t kInk = 0xFFFFFF;

// Counts its shows and keeps the damage of the last; a present made while
// showing must not show again.
class CountingWindow final : public WindowSurface {
 public:
  int shows = 0;
  std::vector<PixelRect> shown;

 protected:
  void Show(const Damage& damage) override {
    ++shows;
    shown = damage.Rects();
    Present();
  }
};

// A window that has shown a frame of the ground colour, every pixel of it.
void ShowGround(WindowSurface& window, Surface& frame) {
  frame.Reallocate(40, 30);
  frame.Fill({0, 0, 40, 30}, kGround);
  window.Resize(40, 30);
  window.CopyChanged(frame, {0, 0, 40, 30});
  window.Present();
}

TEST(WindowSurface, TakesOnlyThePixelsThatDifferAndCountsThemInBandsOfRows) {
  struct Case {
    const char* name;
    std::vector<PixelRect> inked;  // changed in the frame
    PixelRect copied;
    std::vector<PixelRect> damage;
    bool comparing = true;
  };
  const std::vector<Case> cases{
      {"nothing changed", {}, {0, 0, 40, 30}, {}},
      {"one pixel", {{7, 3, 1, 1}}, {0, 0, 40, 30}, {{7, 3, 1, 1}}},
      {"from the first to the last changed pixel of a row",
       {{5, 4, 1, 1}, {30, 4, 2, 1}},
       {0, 0, 40, 30},
       {{5, 4, 27, 1}}},
      {"neighbouring rows whose columns meet make one band",
       {{10, 10, 5, 1}, {12, 11, 8, 1}, {19, 12, 3, 1}},
       {0, 0, 40, 30},
       {{10, 10, 12, 3}}},
      {"neighbouring rows a little apart in columns join, with the columns between",
       {{0, 10, 5, 1}, {30, 11, 5, 1}},
       {0, 0, 40, 30},
       {{0, 10, 35, 2}}},
      {"rows apart stay apart", {{10, 2, 5, 1}, {10, 20, 5, 1}}, {0, 0, 40, 30}, {{10, 2, 5, 1}, {10, 20, 5, 1}}},
      {"changes outside the copied rectangle are not taken",
       {{2, 2, 3, 3}, {30, 20, 3, 3}},
       {20, 15, 20, 15},
       {{30, 20, 3, 3}}},
      {"a rectangle reaching past the surface is cut to it", {{38, 28, 2, 2}}, {30, 20, 100, 100}, {{38, 28, 2, 2}}},
      {"without comparing, all of the copied rectangle is taken",
       {{2, 2, 3, 3}, {30, 20, 3, 3}},
       {20, 15, 20, 15},
       {{20, 15, 20, 15}},
       false},
      {"without comparing, unchanged pixels too", {}, {4, 4, 8, 2}, {{4, 4, 8, 2}}, false},
      {"without comparing, cut to the surface", {}, {30, 20, 100, 100}, {{30, 20, 10, 10}}, false},
  };
  for (const Case& c : cases) {
    CountingWindow window;
    Surface frame;
    ShowGround(window, frame);
    for (const PixelRect& r : c.inked) frame.Fill(r, kInk);
    window.SetComparing(c.comparing);
    window.CopyChanged(frame, c.copied);
    EXPECT_EQ(RectsText(window.Pending().Rects()), RectsText(c.damage)) << c.name;
    for (int y = 0; y < 30; ++y) {
      for (int x = 0; x < 40; ++x) {
        const bool inside =
            x >= c.copied.x && y >= c.copied.y && x < c.copied.x + c.copied.width && y < c.copied.y + c.copied.height;
        const uint32_t expected = inside ? frame.ColorAt(x, y) : kGround;
        ASSERT_EQ(window.Pixels().ColorAt(x, y), expected) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(WindowSurface, ANewStoreAndTextsDrawnOverItAreChangesWithoutAComparison) {
  CountingWindow window;
  window.Resize(40, 30);
  EXPECT_EQ(RectsText(window.Pending().Rects()), RectsText({{0, 0, 40, 30}})) << "a new store";
  EXPECT_EQ(RectsText(window.TakeOverdrawn().Rects()), RectsText({{0, 0, 40, 30}}))
      << "and every frame row is copied anew";
  window.Present();

  // Drawn over: counted as drawn, whatever the pixels were, and cut to the store.
  window.Overdraw([](Surface& pixels) {
    pixels.Fill({35, 25, 5, 5}, 0);
    return PixelRect{35, 25, 20, 20};
  });
  EXPECT_EQ(RectsText(window.Pending().Rects()), RectsText({{35, 25, 5, 5}}));
  EXPECT_EQ(RectsText(window.TakeOverdrawn().Rects()), RectsText({{35, 25, 5, 5}}));
  EXPECT_TRUE(window.TakeOverdrawn().Empty()) << "taken once";
}

TEST(WindowSurface, PresentShowsTheDamageOnceAndAHoldGathersIt) {
  CountingWindow window;
  Surface frame;
  ShowGround(window, frame);
  ASSERT_EQ(window.shows, 1);
  EXPECT_TRUE(window.Pending().Empty());

  window.Present();
  EXPECT_EQ(window.shows, 1) << "nothing to show";

  frame.Fill({1, 1, 2, 2}, kInk);
  window.CopyChanged(frame, {0, 0, 40, 30});
  {
    const WindowSurface::PresentHold hold = window.HoldPresents();
    EXPECT_TRUE(window.Held());
    frame.Fill({20, 20, 2, 2}, kInk);
    window.CopyChanged(frame, {0, 0, 40, 30});
    window.Present();
    EXPECT_EQ(window.shows, 1) << "held";
  }
  EXPECT_FALSE(window.Held());
  EXPECT_EQ(window.shows, 1) << "the end of a hold shows nothing by itself";
  window.Present();
  EXPECT_EQ(window.shows, 2) << "one show for all, and none again from within it";
  EXPECT_EQ(RectsText(window.shown), RectsText({{1, 1, 2, 2}, {20, 20, 2, 2}}));
  EXPECT_TRUE(window.Pending().Empty());
}

TEST(WindowSurface, WhatTheWindowShowedByItselfNeedsNoPresent) {
  CountingWindow window;
  Surface frame;
  ShowGround(window, frame);
  frame.Fill({1, 1, 2, 2}, kInk);
  frame.Fill({30, 20, 2, 2}, kInk);
  window.CopyChanged(frame, {0, 0, 40, 30});
  window.Shown({0, 0, 20, 30});
  EXPECT_EQ(RectsText(window.Pending().Rects()), RectsText({{30, 20, 2, 2}}));
}

TEST(Damage, GathersRectanglesInBandsOfRowsWithAFewRunsOfColumns) {
  struct Case {
    const char* name;
    std::vector<PixelRect> added;
    std::vector<PixelRect> rects;
  };
  constexpr int gap = Damage::kMergeGap;
  const std::vector<Case> cases{
      {"runs no further apart than the gap join, with the columns between",
       {{0, 0, 10, 1}, {10 + gap, 3, 6, 2}},
       {{0, 0, 16 + gap, 5}}},
      {"runs further apart share the band's rows",
       {{0, 0, 10, 1}, {11 + gap, 3, 5, 2}},
       {{0, 0, 10, 5}, {11 + gap, 0, 5, 5}}},
      {"a rectangle across bands: bands with the same runs make one rectangle",
       {{100, 10, 20, 30}},
       {{100, 10, 20, 30}}},
      {"bands next to each other with other runs stay apart",
       {{0, 10, 10, 10}, {200, 16, 10, 2}},
       {{0, 10, 10, 6}, {0, 16, 10, 4}, {200, 16, 10, 4}}},
      {"past the limit the two closest runs join",
       {{0, 0, 10, 1},
        {100, 0, 10, 1},
        {200, 0, 10, 1},
        {300, 0, 10, 1},
        {400, 0, 10, 1},
        {500, 0, 10, 1},
        {600, 0, 10, 1},
        {700, 0, 10, 1},
        {780, 0, 10, 1}},
       {{0, 0, 10, 1},
        {100, 0, 10, 1},
        {200, 0, 10, 1},
        {300, 0, 10, 1},
        {400, 0, 10, 1},
        {500, 0, 10, 1},
        {600, 0, 10, 1},
        {700, 0, 90, 1}}},
      {"empty rectangles and rows above the top add nothing", {{5, 5, 0, 3}, {5, 5, 3, 0}, {0, -10, 5, 5}}, {}},
      {"a rectangle reaching above the top keeps its rows from 0", {{0, -2, 5, 4}}, {{0, 0, 5, 2}}},
  };
  for (const Case& c : cases) {
    Damage damage;
    for (const PixelRect& rect : c.added) damage.Add(rect);
    EXPECT_EQ(RectsText(damage.Rects()), RectsText(c.rects)) << c.name;
    EXPECT_EQ(damage.Empty(), c.rects.empty()) << c.name;
    damage.Clear();
    EXPECT_TRUE(damage.Empty() && damage.Rects().empty()) << c.name;
  }
}

// The view hands the rectangles to the window system as a region as they are,
// which holds only when they keep a region's own form: top down and left to
// right, apart, one height for the rectangles that start in a row, and no two
// touching side by side. And they cover everything added.
TEST(Damage, ScatteredRectanglesComeOutInARegionsFormAndCoverAllThatWasAdded) {
  uint32_t state = 12345;
  auto next = [&state](int range) {
    state = state * 214013 + 2531011;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(range));
  };
  for (int round = 0; round < 50; ++round) {
    Damage damage;
    std::vector<PixelRect> added;
    const int count = 1 + next(400);
    for (int i = 0; i < count; ++i) {
      added.push_back({next(800), next(500), 1 + next(30), 1 + next(30)});
      damage.Add(added.back());
    }
    const std::vector<PixelRect> rects = damage.Rects();
    for (size_t i = 0; i + 1 < rects.size(); ++i) {
      const PixelRect& a = rects[i];
      const PixelRect& b = rects[i + 1];
      ASSERT_TRUE(a.y < b.y || (a.y == b.y && a.x + a.width < b.x)) << RectsText({a, b});
      if (a.y == b.y) {
        ASSERT_EQ(a.height, b.height) << RectsText({a, b});
      } else {
        ASSERT_GE(b.y, a.y + a.height) << RectsText({a, b});
      }
    }
    for (const PixelRect& rect : added) {
      for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; x += std::max(1, rect.width - 1)) {
          const bool covered = std::any_of(rects.begin(), rects.end(), [&](const PixelRect& r) {
            return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
          });
          ASSERT_TRUE(covered) << x << "," << y << " in round " << round;
        }
      }
    }
  }
}

}  // namespace
