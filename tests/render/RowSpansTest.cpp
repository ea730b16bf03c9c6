#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/RowSpans.h"
#include "tests/render/RenderTestSupport.h"

namespace {

// A 100 x 50 area holding the rectangle {20, 10, 30, 5}.
RowSpans Holding() {
  RowSpans spans;
  spans.Reset(100, 50);
  spans.Add({20, 10, 30, 5});
  return spans;
}

TEST(RowSpans, ARowJoinsSpansThatAreCloseAndKeepsOthersApart) {
  struct Case {
    const char* name;
    PixelRect added;
    std::string missing;  // what the add brings in
    std::string rects;    // the set afterwards
  };
  static_assert(RowSpans::kJoinGap == 16);
  const std::vector<Case> cases{
      {"inside", {25, 11, 5, 2}, "", "{20,10,30,5} "},
      {"overlapping on the right", {40, 12, 20, 1}, "{50,12,10,1} ", "{20,10,30,2} {20,12,40,1} {20,13,30,2} "},
      {"close on the left: the gap comes too", {4, 14, 5, 1}, "{4,14,16,1} ", "{20,10,30,4} {4,14,46,1} "},
      {"further apart on the left: a span of its own", {0, 12, 3, 1}, "{0,12,3,1} ",
       "{20,10,30,5} {0,12,3,1} "},
      {"rows of their own", {0, 30, 10, 2}, "{0,30,10,2} ", "{20,10,30,5} {0,30,10,2} "},
      {"cut to the area", {90, 48, 50, 50}, "{90,48,10,2} ", "{20,10,30,5} {90,48,10,2} "},
      {"empty", {10, 10, 0, 5}, "", "{20,10,30,5} "},
  };
  for (const Case& c : cases) {
    RowSpans spans = Holding();
    EXPECT_EQ(RectsText(spans.Missing(c.added)), c.missing) << c.name;
    spans.Add(c.added);
    EXPECT_EQ(RectsText(spans.Rects()), c.rects) << c.name;
    EXPECT_TRUE(spans.Holds(c.added)) << c.name;
  }
}

// Past the limit of spans in a row the two closest join, and what an add
// brings in counts the columns between them, wherever they lie in the row.
TEST(RowSpans, PastTheLimitTheTwoClosestSpansJoin) {
  RowSpans spans;
  spans.Reset(1000, 3);
  for (int i = 0; i < RowSpans::kSpansPerRow; ++i) spans.Add({100 * i, 1, 10, 1});
  const PixelRect added{100 * RowSpans::kSpansPerRow - 50, 1, 10, 1};  // 40 columns after the last span
  EXPECT_EQ(RectsText(spans.Missing(added)), "{710,1,50,1} ");
  spans.Add(added);
  std::string rects;
  for (int i = 0; i + 1 < RowSpans::kSpansPerRow; ++i) rects += RectsText({{100 * i, 1, 10, 1}});
  EXPECT_EQ(RectsText(spans.Rects()), rects + "{700,1,60,1} ");
  EXPECT_FALSE(spans.Meets({0, 0, 1000, 1})) << "the row above";
  EXPECT_TRUE(spans.Meets({720, 0, 1, 3})) << "the columns between the joined spans";
  EXPECT_FALSE(spans.Meets({650, 1, 40, 1})) << "between two spans";
}

TEST(RowSpans, MeetsAndHoldsLookAtEveryRowOfTheRectangle) {
  const RowSpans spans = Holding();
  EXPECT_TRUE(spans.Meets({0, 0, 21, 11}));
  EXPECT_FALSE(spans.Meets({0, 0, 20, 50})) << "the column just left of the span";
  EXPECT_FALSE(spans.Meets({0, 15, 100, 35}));
  EXPECT_TRUE(spans.Holds({20, 10, 30, 5}));
  EXPECT_FALSE(spans.Holds({20, 10, 30, 6})) << "one row below";
  EXPECT_TRUE(spans.Holds({0, 60, 10, 10})) << "nothing of it lies in the area";
  RowSpans all = Holding();
  all.AddAll();
  EXPECT_EQ(RectsText(all.Rects()), "{0,0,100,50} ");
  all.Clear();
  EXPECT_TRUE(all.Empty());
}

}  // namespace
