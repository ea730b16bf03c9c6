#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/RowSpans.h"
#include "testing/RenderTestSupport.h"

namespace {

// A 100 x 50 area holding the rectangle {20, 10, 30, 5}.
RowSpans Holding() {
  RowSpans spans;
  spans.Reset(100, 50);
  spans.Add({20, 10, 30, 5});
  return spans;
}

TEST(RowSpans, EachRowTakesTheHullOfItsSpanAndWhatIsAdded) {
  struct Case {
    const char* name;
    PixelRect added;
    std::string missing;  // what the add brings in
    std::string rects;    // the set afterwards
  };
  const std::vector<Case> cases{
      {"inside", {25, 11, 5, 2}, "", "{20,10,30,5} "},
      {"overlapping on the right", {40, 12, 20, 1}, "{50,12,10,1} ", "{20,10,30,2} {20,12,40,1} {20,13,30,2} "},
      {"apart on the left: the gap comes too", {0, 14, 5, 1}, "{0,14,20,1} ", "{20,10,30,4} {0,14,50,1} "},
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
