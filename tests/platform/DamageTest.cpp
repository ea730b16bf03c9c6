#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Damage.h"
#include "testing/RenderTestSupport.h"

// The window's damage: bands of rows, each with a few runs of columns
// (ColumnRuns), and the rectangles they come out as.
namespace {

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
