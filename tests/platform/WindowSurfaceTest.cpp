/*
 * Drives a WindowSurface through a subclass that records what it is told to show. CopyChanged
 * brings frame pixels into the window's own store and adds to the pending damage; Present passes
 * that damage to Show and leaves none pending. Overdrawn areas are kept in a second record, which
 * TakeOverdrawn empties. A new store counts as wholly changed in both.
 */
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
    // Counted before the nested Present, so a show from within a show would appear in the total.
    ++shows;
    shown = damage.Rects();
    Present();
  }
};

// A window that has shown a frame of the ground colour, every pixel of it.
void ShowGround(WindowSurface& window, Surface& frame) {
  // Leaves the window with one show counted and nothing pending, so later damage comes from the
  // test's own changes. The Present is needed because the new store is itself damage.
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
  // Each row gives one run from its first to its last changed pixel, and runs of neighbouring rows
  // join into the box around them. Columns 5 and 30 to 31 of row 4 give a width of 32 - 5 = 27;
  // runs 10 to 14, 12 to 19 and 19 to 21 give one band 12 wide and 3 high.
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
    // A new window for each case, since pixels and pending damage would carry over.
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
        // Outside the copied rectangle the window keeps the old ground even where the frame has
        // changed, as at (2, 2) when the copy starts at (20, 15).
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
  // Clears the damage of the new store, so the checks below see the overdraw alone.
  window.Present();

  // Drawn over: counted as drawn, whatever the pixels were, and cut to the store.
  window.Overdraw([](Surface& pixels) {
    pixels.Fill({35, 25, 5, 5}, 0);
    // The returned rectangle decides the damage, not the pixels painted. It claims columns 35 to
    // 54 and rows 25 to 44, which a 40 by 30 store cuts to 5 by 5.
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
    // The hold lasts as long as this object, so it needs a name and a scope of its own.
    const WindowSurface::PresentHold hold = window.HoldPresents();
    EXPECT_TRUE(window.Held());
    frame.Fill({20, 20, 2, 2}, kInk);
    // The first square is already in the window's pixels, so this comparison finds only the second
    // and adds it to what is pending.
    window.CopyChanged(frame, {0, 0, 40, 30});
    window.Present();
    EXPECT_EQ(window.shows, 1) << "held";
  }
  EXPECT_FALSE(window.Held());
  EXPECT_EQ(window.shows, 1) << "the end of a hold shows nothing by itself";
  // The Present made during the hold was not kept for later, so the gathered damage needs this
  // one.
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
  // Takes columns 0 to 19 off the pending damage: the square at (1, 1) is covered, the one at (30,
  // 20) still waits.
  window.Shown({0, 0, 20, 30});
  EXPECT_EQ(RectsText(window.Pending().Rects()), RectsText({{30, 20, 2, 2}}));
}

}  // namespace
