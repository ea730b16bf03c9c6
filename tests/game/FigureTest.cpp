#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Figure.h"
#include "game/FigureTable.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "testing/RulesFixture.h"

namespace {

using Matrix = std::vector<std::string>;

class Figures : public ::testing::Test {
 protected:
  void SetUp() override { ResetFigureTable(); }
  void TearDown() override { ResetFigureTable(); }
};

TEST_F(Figures, TableShapes) {
  const std::vector<Matrix> expected{
      {"001", "111", "000"}, {"010", "111", "000"}, {"11", "11"}, {"1000", "1000", "1000", "1000"},
      {"111", "001", "000"}, {"110", "011", "000"}, {"1"},
  };
  for (int i = 0; i < 7; ++i) {
    const CFigure& entry = FigureTable()[i];
    EXPECT_EQ(Rows(entry), expected[i]) << "entry " << i;
    EXPECT_EQ(entry.Color, 0u);
    EXPECT_EQ(entry.Style, 0);
    EXPECT_EQ(entry.SubStep, 0);
  }
  EXPECT_EQ(Rows(DecorFigure()), (Matrix{"100", "110", "100"}));
}

// The matrix takes width x height bytes from the start of what it is given;
// what is missing stays clear, what is left over is not read.
TEST(FigureMatrix, TakesItsBytesFromTheSpanWithinItsSize) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    Matrix expected;
  };
  const Case cases[] = {
      {"exact", {1, 0, 0, 1}, {"10", "01"}},
      {"longer", {1, 1, 0, 1, 1, 1, 1}, {"11", "01"}},
      {"shorter", {0, 1, 1}, {"01", "10"}},
      {"empty", {}, {"00", "00"}},
  };
  for (const Case& c : cases) {
    const CFigure figure(2, 2, c.bytes);
    EXPECT_EQ(Rows(figure), c.expected) << c.name;
  }
  EXPECT_EQ(Rows(CFigure(-3, 2, std::vector<unsigned char>{1, 1})), (Matrix{"", ""})) << "a negative width is 0";
}

struct RotationCase {
  int entry;
  std::vector<Matrix> afterTurns;  // after 1, 2, 3 and 4 turns
};

TEST_F(Figures, RotateTurnsClockwiseAndFourTurnsGiveItBack) {
  const std::vector<RotationCase> cases{
      {4, {{"001", "001", "011"}, {"000", "100", "111"}, {"110", "100", "100"}, {"111", "001", "000"}}},
      {3,
       {{"1111", "0000", "0000", "0000"},
        {"0001", "0001", "0001", "0001"},
        {"0000", "0000", "0000", "1111"},
        {"1000", "1000", "1000", "1000"}}},
      {5, {{"001", "011", "010"}, {"000", "110", "011"}, {"010", "110", "100"}, {"110", "011", "000"}}},
  };
  for (const RotationCase& c : cases) {
    CFigure figure(FigureTable()[c.entry]);
    for (std::size_t turn = 0; turn < c.afterTurns.size(); ++turn) {
      figure.Rotate();
      EXPECT_EQ(Rows(figure), c.afterTurns[turn]) << "entry " << c.entry << " after " << turn + 1 << " turns";
    }
  }
}

TEST_F(Figures, AssignmentSharesTheMatrixAndCopyingDoesNot) {
  CFigure falling = MakeFirstFigure();
  EXPECT_FALSE(falling.SharesMatrixWith(FigureTable()[0]));
  falling = FigureTable()[4];
  ASSERT_TRUE(falling.SharesMatrixWith(FigureTable()[4]));
  falling.Rotate();
  EXPECT_EQ(Rows(FigureTable()[4]), (Matrix{"001", "001", "011"})) << "the table entry turns with the figure";

  CFigure copy(falling);
  copy.Rotate();
  EXPECT_EQ(Rows(falling), (Matrix{"001", "001", "011"})) << "a copy turns alone";
}

// The glass for these has one blocker at (1, 1).
struct FitCase {
  int entry;
  int x;
  int y;
  bool fits;
};

TEST_F(Figures, FitsAtTheWallsFloorAndTop) {
  CGlass glass(80, 50);
  glass.SetCell(1, 1, GlassCell{5, 0, 0});
  constexpr FitCase kCases[] = {
      {2, 79, 10, false},                                        // the square's second column is in the right wall
      {2, 78, 10, true},  {2, 0, -1, true},                      // columns 0 and 1 of row 0 are free
      {2, 2, -1, true},   {2, 0, 48, true},  {2, 0, 49, false},  // the floor
      {2, -1, 5, false},  {6, 1, 1, false},  {6, 1, -5, true},   // above the top is open
      {4, 77, 0, true},   {4, 78, 0, false}, {3, -1, 0, false}, {4, 0, 48, true},  // its clear row lies in the floor
  };
  for (const FitCase& c : kCases) {
    EXPECT_EQ(FigureTable()[c.entry].Fits(glass, c.x, c.y), c.fits)
        << "entry " << c.entry << " at (" << c.x << ", " << c.y << ")";
  }
}

TEST_F(Figures, PlaceWritesWhatLiesInsideAndReportsTheRest) {
  CGlass glass(80, 50);
  CFigure square(FigureTable()[2]);
  square.Color = 0x010203;
  square.Style = 3;
  square.SubStep = 6;
  EXPECT_FALSE(square.Place(glass, -1, 10));
  EXPECT_EQ(glass.GetCell(0, 10), (GlassCell{0x010203, 3, 6}));
  EXPECT_EQ(glass.GetCell(0, 11), (GlassCell{0x010203, 3, 6}));
  EXPECT_EQ(glass.GetCell(1, 10).Color, 0u);

  EXPECT_TRUE(square.Place(glass, 10, -1)) << "cells above the top are dropped quietly";
  EXPECT_EQ(glass.GetCell(10, 0).Color, 0x010203u);

  EXPECT_TRUE(square.Erase(glass, 10, -1));
  EXPECT_EQ(glass.GetCell(10, 0).Color, 0u);

  square.Color = 0;
  EXPECT_TRUE(square.Place(glass, 30, 30));
  EXPECT_EQ(glass.GetCell(30, 30).Color, 0u) << "a figure without colour is never written";
}

TEST_F(Figures, EraseLeavesCellsUnderClearElements) {
  CGlass glass(80, 50);
  glass.SetCell(10, 11, GlassCell{9, 0, 0});  // under entry 4's clear element (1, 0)
  glass.SetCell(12, 11, GlassCell{9, 0, 0});  // under its set element (1, 2)
  FigureTable()[4].Erase(glass, 10, 10);
  EXPECT_EQ(glass.GetCell(10, 11).Color, 9u);
  EXPECT_EQ(glass.GetCell(12, 11).Color, 0u);
}

struct SpawnCase {
  uint32_t seed;
  Matrix shape;
  uint32_t color;
  int style;
  int draws;
  int turnedEntry;  // the table entry left turned
  Matrix turnedShape;
};

// Draws worked out by hand from the generator:
//  seed 24:  116 % 100 = 16 entry 4; 3537 % 4 = 1 turn; 23994 % 4 = 2 turn; 22900 % 4 = 0 stop;
//            27029 % 40 = 29; colour 7734, 17528, 27567 % 255 = 84, 188, 27; 13512 % 5 = 2.
//  seed 906: 2997 % 100 = 97 entry 3; 13679 % 4 = 3 turn; 18785 % 4 = 1 stop; 13079 % 40 = 39
//            the single cell; colour 14979, 30470, 10198 % 255 = 189, 125, 253; 1614 % 5 = 4.
TEST_F(Figures, SpawnTakesItsDrawsInOrder) {
  const std::vector<SpawnCase> cases{
      {24, {"000", "100", "111"}, 84u + 188u * 256u + 27u * 65536u, 2, 9, 4, {"000", "100", "111"}},
      {906, {"1"}, 189u + 125u * 256u + 253u * 65536u, 4, 8, 3, {"1111", "0000", "0000", "0000"}},
  };
  for (const SpawnCase& c : cases) {
    SCOPED_TRACE(c.seed);
    ResetFigureTable();
    CFigure figure = MakeFirstFigure();
    figure.SubStep = 7;
    Random::Seed(c.seed);
    SpawnFigure(figure);
    EXPECT_EQ(Rows(figure), c.shape);
    EXPECT_EQ(figure.Color, c.color);
    EXPECT_EQ(figure.Style, c.style);
    EXPECT_EQ(figure.SubStep, 0);
    EXPECT_EQ(Rows(FigureTable()[c.turnedEntry]), c.turnedShape);

    Random::Seed(c.seed);
    for (int i = 0; i < c.draws; ++i) static_cast<void>(Random::Next());
    const uint32_t afterDraws = Random::State();
    Random::Seed(c.seed);
    SpawnFigure(figure);
    EXPECT_EQ(Random::State(), afterDraws) << "exactly " << c.draws << " draws";
  }
}

// The first draw of a spawn, mod 100, picks the entry: up to 40 entry 4, up
// to 60 entry 5, up to 70 entry 1, up to 90 entry 2, above that entry 3. Each
// case finds a seed whose first draw is the boundary value and whose spawn
// keeps the entry (no single cell).
TEST_F(Figures, SpawnEntryAtEveryBoundaryOfTheDraw) {
  struct Case {
    int draw;
    int entry;
  };
  const Case cases[] = {{0, 4}, {40, 4}, {41, 5}, {60, 5}, {61, 1}, {70, 1}, {71, 2}, {90, 2}, {91, 3}, {99, 3}};
  for (const Case& c : cases) {
    bool found = false;
    for (uint32_t seed = 0; seed < 100'000 && !found; ++seed) {
      Random::Seed(seed);
      if (Random::Next() % 100 != c.draw) continue;
      CFigure figure = MakeFirstFigure();
      Random::Seed(seed);
      SpawnFigure(figure);
      if (figure.SharesMatrixWith(FigureTable()[6])) continue;
      found = true;
      EXPECT_TRUE(figure.SharesMatrixWith(FigureTable()[c.entry])) << "draw " << c.draw << " (seed " << seed << ")";
    }
    EXPECT_TRUE(found) << "no seed draws " << c.draw;
  }
}

TEST_F(Figures, SpawnNeverGivesEntryZeroAndStartsFromTheLastOrientation) {
  Random::Seed(1);
  CFigure figure = MakeFirstFigure();
  for (int i = 0; i < 2000; ++i) {
    SpawnFigure(figure);
    ASSERT_FALSE(figure.SharesMatrixWith(FigureTable()[0]));
    ASSERT_LT(figure.Style, 5);
    ASSERT_NE(figure.Color & 0xFFu, 0xFFu);
  }
  // Seed 24 turns entry 4 twice; turning the figure once more is kept by the table.
  ResetFigureTable();
  Random::Seed(24);
  SpawnFigure(figure);
  figure.Rotate();
  Random::Seed(24);
  SpawnFigure(figure);
  EXPECT_EQ(Rows(figure), (Matrix{"001", "001", "011"})) << "three turns before, two more now";
}

TEST(FirstFigure, ColourFromThreeDrawsBeforeSeeding) {
  // From state 1 the draws are 41, 18467, 6334: blue and green set, red clear.
  Random::Seed(Random::kInitialState);
  EXPECT_EQ(FirstFigureColor(), 0xFFFF00u);
  // 26500, 19169, 15724: green only.
  EXPECT_EQ(FirstFigureColor(), 0x00FF00u);
  // Skipping 11478: 29358, 26962, 24464 are all even: pure red instead of nothing.
  static_cast<void>(Random::Next());
  EXPECT_EQ(FirstFigureColor(), 0x0000FFu);
  const CFigure first = MakeFirstFigure();
  EXPECT_EQ(Rows(first), (Matrix{"001", "111", "000"}));
  EXPECT_EQ(first.Style, 0);
  EXPECT_EQ(first.SubStep, 0);
}

TEST(RandomSequence, IsTheRuntimeLinearCongruentialGenerator) {
  Random::Seed(Random::kInitialState);
  for (const int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358}) EXPECT_EQ(Random::Next(), expected);
  Random::Seed(0xFFFFFFFFu);
  static_cast<void>(Random::Next());
  EXPECT_EQ(Random::State(), 0xFFFFFFFFu * 214013u + 2531011u);
}

}  // namespace
