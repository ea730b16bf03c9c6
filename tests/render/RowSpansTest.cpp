/*
 * Checks a set of pixels kept row by row as runs of whole blocks, whose width follows from the
 * width of the area. Adding a rectangle widens it to blocks, cuts it to the area and closes narrow
 * gaps; Missing tells beforehand what an add would bring in, and Rects gives the set back as
 * rectangles. Most expectations compare those lists as text, so the order of the rectangles
 * matters as well.
 */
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
  // Columns 20 to 49 are exactly blocks 10 to 24, so rounding adds nothing to this rectangle.
  spans.Add({20, 10, 30, 5});
  return spans;
}

// The area is 100 pixels wide: blocks of two columns.
TEST(RowSpans, ARowTakesTheBlocksAddedAndTheNarrowGapsBetweenThem) {
  struct Case {
    const char* name;
    PixelRect added;
    std::string missing;  // what the add brings in
    std::string rects;    // the set afterwards
  };
  // Rows with equal runs join into one rectangle, so a change in row 12 alone splits the span into
  // three. The gap on the left: columns 4 to 8 take blocks 2 to 4, which leaves blocks 5 to 9
  // before the span at block 10, and these five are filled. From blocks 0 and 1 the gap is eight,
  // and it stays.
  const std::vector<Case> cases{
      {"inside", {25, 11, 5, 2}, "", "{20,10,30,5} "},
      {"overlapping on the right", {40, 12, 20, 1}, "{50,12,10,1} ", "{20,10,30,2} {20,12,40,1} {20,13,30,2} "},
      {"five blocks apart on the left: the gap comes too", {4, 14, 5, 1}, "{4,14,16,1} ", "{20,10,30,4} {4,14,46,1} "},
      {"further apart: a run of its own, whole blocks", {0, 12, 3, 1}, "{0,12,4,1} ", "{20,10,30,5} {0,12,4,1} "},
      {"one column brings its block", {31, 30, 1, 1}, "{30,30,2,1} ", "{20,10,30,5} {30,30,2,1} "},
      {"cut to the area", {90, 48, 50, 50}, "{90,48,10,2} ", "{20,10,30,5} {90,48,10,2} "},
      {"empty", {10, 10, 0, 5}, "", "{20,10,30,5} "},
  };
  for (const Case& c : cases) {
    RowSpans spans = Holding();
    ASSERT_EQ(spans.BlockWidth(), 2);
    ASSERT_EQ(RectsText(spans.Rects()), "{20,10,30,5} ") << "made before the add, made again after it";
    // Asked before the add, since afterwards nothing would be missing.
    EXPECT_EQ(RectsText(spans.Missing(c.added)), c.missing) << c.name;
    spans.Add(c.added);
    EXPECT_EQ(RectsText(spans.Rects()), c.rects) << c.name;
    EXPECT_TRUE(spans.Covers(c.added)) << c.name;
  }
}

TEST(RowSpans, BlocksAreSixtyFourARowAtMostAndGapsOfUpToFiveOfThemFill) {
  RowSpans wide;
  wide.Reset(800, 2);
  // 800 / 64 is 12.5, rounded up to 13. Column 799 falls in block 61, which starts at 793 and has
  // 7 columns left.
  EXPECT_EQ(wide.BlockWidth(), 13);
  wide.Add({0, 0, 1, 1});
  wide.Add({799, 1, 1, 1});
  EXPECT_EQ(RectsText(wide.Rects()), "{0,0,13,1} {793,1,7,1} ") << "the last block cut to the area";

  RowSpans exact;
  exact.Reset(64, 3);
  ASSERT_EQ(exact.BlockWidth(), 1);
  // Row 0 leaves columns 1 to 5 between its pixels, five blocks, and fills them; row 1 leaves 1 to
  // 6, one too many.
  exact.Add({0, 0, 1, 1});
  exact.Add({6, 0, 1, 1});
  exact.Add({0, 1, 1, 1});
  exact.Add({7, 1, 1, 1});
  exact.Add({0, 2, 1, 1});
  EXPECT_EQ(RectsText(exact.Missing({6, 2, 1, 1})), "{1,2,6,1} ") << "the gap that an add fills comes with it";
  EXPECT_EQ(RectsText(exact.Rects()), "{0,0,7,1} {0,1,1,2} {7,1,1,1} ");
  EXPECT_FALSE(exact.Meets({1, 1, 6, 1})) << "a gap of six stays";
  EXPECT_TRUE(exact.Covers({0, 0, 7, 1}));
  RowSpans copy;
  copy.Reset(64, 3);
  copy.Add(exact);
  EXPECT_EQ(RectsText(copy.Rects()), RectsText(exact.Rects()));
}

TEST(RowSpans, MeetsAndHoldsLookAtEveryRowOfTheRectangle) {
  const RowSpans spans = Holding();
  // Only the pixel at column 20, row 10 is shared, the corner of both.
  EXPECT_TRUE(spans.Meets({0, 0, 21, 11}));
  EXPECT_FALSE(spans.Meets({0, 0, 20, 50})) << "the column just left of the span";
  EXPECT_FALSE(spans.Meets({0, 15, 100, 35}));
  EXPECT_TRUE(spans.Covers({20, 10, 30, 5}));
  EXPECT_FALSE(spans.Covers({20, 10, 30, 6})) << "one row below";
  EXPECT_TRUE(spans.Covers({0, 60, 10, 10})) << "nothing of it lies in the area";
  RowSpans all = Holding();
  all.AddAll();
  EXPECT_EQ(RectsText(all.Rects()), "{0,0,100,50} ");
  all.Clear();
  EXPECT_TRUE(all.Empty());
  EXPECT_EQ(RectsText(all.Rects()), "");
  all.Add(Holding());
  EXPECT_EQ(RectsText(all.Rects()), "{20,10,30,5} ");
}

}  // namespace
