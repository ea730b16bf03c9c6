/*
 * Tests the glass painter on a rig of a glass, a painter and a window, with expected pixels worked
 * out from cell coordinates. A frame goes from the glass's cells and statistics into the
 * composition (DrawField), may be put aside in the keep (SaveFrame) and brought back
 * (RestoreFrame), and reaches the window through FinishFrame; DrawAll draws and sends in one call.
 * Text painters that paint nothing or record their calls stand in where glyphs do not matter. The
 * random generator is global state, so tests that count draws read it right around the calls they
 * measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/Random.h"
#include "platform/QtTextPainter.h"
#include "render/ViewPaint.h"
#include "testing/RenderTestSupport.h"

namespace {

constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kMark = PaintedGlass::kMark;

QtTextPainter& Fonts() {
  static QtTextPainter text;
  return text;
}

// A frame shown, then its field drawn and saved, as a burst begins.
void ShowAndSave(PaintedGlass& rig) {
  rig.painter->DrawAll(rig.window);
  rig.painter->DrawField();
  rig.painter->SaveFrame();
}

// The decor figure is three 3x3 squares in a column, 5 pixels apart, with a fourth to the right of
// the middle one. Right and bottom edges are exclusive: (83, 23) is inside the first square, (84,
// 21) is not.
bool InDecorSquare(int x, int y) {
  constexpr std::array<std::pair<int, int>, 4> kSquares{{{81, 21}, {81, 26}, {81, 31}, {86, 26}}};
  for (auto [left, top] : kSquares) {
    if (x >= left && x < left + 3 && y >= top && y < top + 3) {
      return true;
    }
  }
  return false;
}

// The start values lose against the first pixel found, so min and max need no special case. With a
// count of 0 the edges still hold them and mean nothing: test count before using left, right or
// top.
struct Ink {
  int count = 0;
  int left = 1 << 30;
  int right = -1;
  int top = 1 << 30;
};

// White pixels of the glass area below the status line.
Ink WhiteBelowStatusLine(const Surface& surface) {
  Ink ink;
  // Row 35 is where the status texts have ended (StatusLineIsWhiteTextInTheTopRowsOfTheGlass holds
  // them above it), so their white is never counted here.
  for (int y = 35; y < 500; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (surface.ColorAt(x, y) == kWhite) {
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
      }
    }
  }
  return ink;
}

class GlassPainterTest : public ::testing::Test {
 protected:
  ScopedWorkDir dir_;
};

TEST_F(GlassPainterTest, EmptyFrameIsBackgroundGridAndDecorFigureOverTheGlassAreaOnly) {
  NullTextPainter text;
  PaintedGlass rig(text);
  rig.painter->DrawAll(rig.window);
  const Surface& window = rig.window.Pixels();
  for (int y = 0; y < window.Height(); ++y) {
    for (int x = 0; x < window.Width(); ++x) {
      uint32_t expected = GlassPainter::kBackground;
      // This has to come before the grid test: a pixel such as (810, 5) has x % 10 == 0 and would
      // otherwise be expected black, though the painter must leave the mark there untouched.
      if (x >= 800 || y >= 500) {
        expected = kMark;
      } else if (x % 10 == 0 || y % 10 == 0 || InDecorSquare(x, y)) {
        expected = kBlack;
      }
      ASSERT_EQ(window.ColorAt(x, y), expected) << "at " << x << "," << y;
    }
  }
  EXPECT_EQ(rig.window.shows, 1);
  EXPECT_TRUE(rig.window.ScreenShowsSurface());
}

TEST_F(GlassPainterTest, OccupiedCellIsABlackTileShiftedByItsOffset) {
  NullTextPainter text;
  PaintedGlass rig(text);
  rig.glass.SetCell(3, 4, {0x0000FF, 2, 6});
  rig.painter->DrawAll(rig.window);
  const Surface& window = rig.window.Pixels();
  // The cell's own square is x 30-39, y 40-49; the offset 6 moves its tile to y 46-55. Rows 40 to
  // 59 take in both edges of the moved tile, and x starts at 31 because column 30 is a grid line,
  // black in any case.
  for (int y = 40; y < 60; ++y) {
    for (int x = 31; x < 40; ++x) {
      const bool tile = y >= 46 && y < 56;
      // Row 40 is black as a grid line although the tile starts at 46; rows 41 to 45 must show
      // background, which proves that nothing stays at the unshifted place.
      const uint32_t expected = tile || y % 10 == 0 ? kBlack : GlassPainter::kBackground;
      EXPECT_EQ(window.ColorAt(x, y), expected) << "at " << x << "," << y;
    }
  }
}

// Each of the three low colour bytes gives one bit of the index when it is not zero: the lowest
// byte 1, the next 2, the third 4. So 0x00FEFE00 gives 2 + 4 = 6, and the size of a byte's value
// does not matter. The top byte is ignored: 0x01000000 gives 0 and 0xFF808080 still 7.
TEST_F(GlassPainterTest, TileIndexComesFromWhichColourBytesAreSet) {
  struct Case {
    uint32_t color;
    int tile;
  };
  const std::vector<Case> cases{{0x01000000, 0}, {0x000000FF, 1}, {0x0000FF00, 2}, {0x00000101, 3}, {0x00FF0000, 4},
                                {0x00010001, 5}, {0x00FEFE00, 6}, {0x00808080, 7}, {0xFF808080, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(GlassPainter::TileIndex(c.color), c.tile) << std::hex << c.color;
  }
}

TEST_F(GlassPainterTest, EmptyColourBlitsNothing) {
  NullTextPainter text;
  PaintedGlass rig(text);
  Surface& composition = rig.painter->WritableComposition();
  composition.Fill({0, 0, 800, 500}, kMark);
  rig.painter->BlitTile(10, 10, {0, 3, 0});
  EXPECT_EQ(composition.ColorAt(15, 15), kMark);
  // Emptiness is judged by the whole 32-bit colour, not by the tile index: 0x01000000 has index 0
  // but is not zero, so its tile is copied. Pixel (15, 15) lies in the middle of the square from
  // (10, 10).
  rig.painter->BlitTile(10, 10, {0x01000000, 3, 0});
  EXPECT_EQ(composition.ColorAt(15, 15), kBlack);
}

TEST_F(GlassPainterTest, RandomDrawsAreTakenForPaintedSquaresOnly) {
  NullTextPainter text;
  struct Case {
    const char* name;
    std::function<void(PaintedGlass&)> action;
    int draws;
  };
  // DrawAll takes 12 draws for an empty and for a full glass, so cells cost none; DrawField alone
  // takes the same 12 and FinishFrame none. A rebuild takes 24 whatever size it is asked for. A
  // changed count would shift every random number the game takes afterwards.
  const std::vector<Case> cases{
      {"DrawAll of an empty glass", [](PaintedGlass& r) { r.painter->DrawAll(r.window); }, 12},
      {"DrawAll of a full glass",
       [](PaintedGlass& r) {
         for (int x = 0; x < 80; ++x) {
           for (int y = 0; y < 50; ++y) r.glass.SetCell(x, y, {0x00FF00, 0, 0});
         }
         r.painter->DrawAll(r.window);
       },
       12},
      {"DrawField", [](PaintedGlass& r) { r.painter->DrawField(); }, 12},
      {"FinishFrame", [](PaintedGlass& r) { r.painter->FinishFrame(r.window); }, 0},
      {"RebuildTiles asked for 25", [](PaintedGlass& r) { r.RebuildTiles(25); }, 24},
      {"two RebuildTiles",
       [](PaintedGlass& r) {
         r.RebuildTiles(7);
         r.RebuildTiles(10);
       },
       48},
      {"BlitTile and Save/Restore",
       [](PaintedGlass& r) {
         r.painter->BlitTile(0, 0, {1, 0, 0});
         r.painter->SaveFrame();
         r.painter->RestoreFrame();
       },
       0},
  };
  for (const Case& c : cases) {
    PaintedGlass rig(text);
    // Seeded after the rig is built, so that draws taken while building it stay out of the count.
    Random::Seed(77);
    const uint32_t before = Random::State();
    c.action(rig);
    EXPECT_EQ(Random::State(), StateAfter(before, c.draws)) << c.name;
    // The size asked for has no effect: after requests for 25 or 7 the cells are still 10 pixels.
    EXPECT_EQ(rig.glass.CellSize, 10) << c.name;
  }
}

TEST_F(GlassPainterTest, ConstructionTakesNoDrawsAndTheFirstRebuildPaintsAtSizeTen) {
  NullTextPainter text;
  Random::Seed(5);
  const uint32_t before = Random::State();
  PaintedGlass rig(text, false);
  EXPECT_EQ(Random::State(), before);
  // 560x350 is 80x50 cells of 7 pixels, the size before any rebuild. The rebuild below asks for 3
  // and still gives 10-pixel cells, hence 800x500.
  EXPECT_EQ(rig.glass.PixelWidth(), 560);
  EXPECT_EQ(rig.glass.PixelHeight(), 350);
  rig.RebuildTiles(3);
  EXPECT_EQ(rig.glass.PixelWidth(), 800);
  EXPECT_EQ(rig.glass.PixelHeight(), 500);
}

TEST_F(GlassPainterTest, StatusTextsAreFormattedAndSpacedFromTheGlassStatistics) {
  const StatusLabels english{"SCORE", "LINES", "LEVEL", "TIME"};
  struct Case {
    StatusLabels labels;
    int score;
    int lines;
    int level;
    double playTime;
    std::array<std::string, 4> texts;
  };
  // Numbers are padded to at least 6, 3 and 2 digits and never cut; a minus sign takes one of the
  // places (-5 gives -00005). Minutes run on past the hour and fractions of a second are dropped:
  // 3725.9 is 62 minutes (3720 seconds) and 5 seconds, so 62:05. Empty braces for the labels leave
  // the default words, while four empty strings leave just the spaces and numbers.
  const std::vector<Case> cases{
      {{}, 0, 0, 1, 0.0, {"ОЧКИ 000000", " ЛИНИЙ 000", " УРОВЕНЬ 01", "ВРЕМЯ 00:00"}},
      {{}, 1234567, 12345, 12, 3725.9, {"ОЧКИ 1234567", " ЛИНИЙ 12345", " УРОВЕНЬ 12", "ВРЕМЯ 62:05"}},
      {{}, 1500, 4, 3, 6000.0, {"ОЧКИ 001500", " ЛИНИЙ 004", " УРОВЕНЬ 03", "ВРЕМЯ 100:00"}},
      {{}, -5, 0, 1, 59.99, {"ОЧКИ -00005", " ЛИНИЙ 000", " УРОВЕНЬ 01", "ВРЕМЯ 00:59"}},
      // Other words keep the numbers, the spaces and the gaps as they are.
      {english, 0, 0, 1, 0.0, {"SCORE 000000", " LINES 000", " LEVEL 01", "TIME 00:00"}},
      {english, 1234567, 12345, 12, 3725.9, {"SCORE 1234567", " LINES 12345", " LEVEL 12", "TIME 62:05"}},
      {{"", "", "", ""}, 7, 8, 9, 61.0, {" 000007", "  008", "  09", " 01:01"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.texts[0]);
    RecordingText text;
    PaintedGlass rig(text, true, PictureSource::Shared(), c.labels);
    rig.glass.Score = c.score;
    rig.glass.Lines = c.lines;
    rig.glass.Level = c.level;
    rig.glass.PlayTime = c.playTime;
    rig.painter->DrawAll(rig.window);
    // Fatal on purpose: the loop below indexes four calls.
    ASSERT_EQ(text.calls.size(), 4u);
    int x = 40;
    for (size_t i = 0; i < 4; ++i) {
      const RecordingText::Call& call = text.calls[i];
      EXPECT_EQ(call.text, c.texts[i]);
      EXPECT_EQ(call.x, x) << call.text;
      EXPECT_EQ(call.y, 0);
      EXPECT_EQ(call.font, TextFont::Status);
      EXPECT_EQ(call.color, kWhite);
      EXPECT_FALSE(call.opaque);
      x += 10 * static_cast<int>(call.text.size()) + 25;
    }
  }
}

TEST_F(GlassPainterTest, StatusLineIsWhiteTextInTheTopRowsOfTheGlass) {
  PaintedGlass rig(Fonts());
  rig.painter->DrawAll(rig.window);
  const Surface& window = rig.window.Pixels();
  int white = 0;
  int whiteOnGridLines = 0;
  for (int y = 0; y < 500; ++y) {
    for (int x = 0; x < 800; ++x) {
      const uint32_t c = window.ColorAt(x, y);
      if (c == kWhite) {
        ++white;
        // White on a grid line shows that the texts are painted after the grid; in the other order
        // the black lines would cut through the letters.
        whiteOnGridLines += x % 10 == 0 || y % 10 == 0 ? 1 : 0;
        EXPECT_LT(y, 35) << x;
        EXPECT_GE(x, 40) << y;
      } else if (y >= 35) {
        ASSERT_TRUE(c == kBlack || c == GlassPainter::kBackground) << x << "," << y;
      }
    }
  }
  EXPECT_GT(white, 500);
  EXPECT_GT(whiteOnGridLines, 20) << "the texts go over the grid";
}

TEST_F(GlassPainterTest, PauseTextIsPaintedOnTheWindowOnlyWhilePaused) {
  for (const bool paused : {true, false, true}) {
    PaintedGlass rig(Fonts());
    PaintGameView(*rig.painter, rig.glass, rig.window, paused, Fonts());
    EXPECT_EQ(rig.window.shows, 1) << "one present per paint";
    EXPECT_TRUE(rig.window.ScreenShowsSurface());
    const Ink ink = WhiteBelowStatusLine(rig.window.Pixels());
    // If the pause text got into the composition, it could show up in later frames after the game
    // goes on.
    EXPECT_EQ(WhiteBelowStatusLine(rig.painter->Composition()).count, 0) << "only the window gets it";
    if (!paused) {
      EXPECT_EQ(ink.count, 0);
      // Without ink the edges hold their start values, so the checks below would be meaningless.
      continue;
    }
    EXPECT_GT(ink.count, 200);
    EXPECT_GE(ink.top, 100);
    // The text is centred on the 800-pixel glass; 4 pixels of slack allow for the uneven margins
    // of the glyphs.
    EXPECT_NEAR((ink.left + ink.right) / 2, 400, 4);
  }
}

// What a paint after the first sends to the window: only pixels that changed,
// and all of them (the window's screen shows its surface). Tiles keep the
// store's black in their frame, which differs from a filled black in the
// unused top byte only; both count as changes.
TEST_F(GlassPainterTest, APaintAfterTheFirstSendsOnlyThePixelsThatChanged) {
  struct Case {
    const char* name;
    std::function<void(CGlass&)> change;
    bool paused;
    PixelRect within;  // every pixel shown lies here
    long long most;    // at most this many are shown
  };
  const std::vector<Case> cases{
      {"nothing", [](CGlass&) {}, false, {}, 0},
      {"a cell one pixel down",
       [](CGlass& g) {
         // The tile moves from rows 200-209 to 201-210. Rows 201-209 look the same, so at most row
         // 200 and row 210 change, 10 pixels each: 20 in a region 11 rows high.
         g.SetCell(30, 20, {0x00FF00, 0, 1});
       },
       false,
       {300, 200, 10, 11},
       20},
      {"a cell emptied", [](CGlass& g) { g.SetCell(30, 20, {}); }, false, {300, 200, 10, 10}, 100},
      {"the score", [](CGlass& g) { g.Score = 1234; }, false, {0, 0, 800, GlassPainter::kStatusRows}, 800 * 48},
      // The time is the last text, from about x 650 (its seconds lie past the
      // glass's edge): only it is drawn again.
      {"a minute of play",
       [](CGlass& g) { g.PlayTime = 60.0; },
       false,
       {600, 0, 200, GlassPainter::kStatusRows},
       200 * 48},
      // Its box from y 100, and the margin the text painter keeps for overhanging glyphs.
      {"the pause text", [](CGlass&) {}, true, {0, 90, 800, 410}, 800 * 100},
  };
  for (const Case& c : cases) {
    PaintedGlass rig(Fonts());
    rig.glass.SetCell(30, 20, {0x00FF00, 0, 0});
    PaintGameView(*rig.painter, rig.glass, rig.window, false, Fonts());
    // The first paint sends the whole frame; the counters start again here so that they measure
    // the second paint alone.
    rig.window.shows = 0;
    rig.window.shownPixels = 0;
    c.change(rig.glass);
    PaintGameView(*rig.painter, rig.glass, rig.window, c.paused, Fonts());
    EXPECT_TRUE(rig.window.ScreenShowsSurface()) << c.name;
    EXPECT_LE(rig.window.shownPixels, c.most) << c.name;
    if (c.most == 0) {
      EXPECT_EQ(rig.window.shows, 0) << c.name << ": nothing to show";
      continue;
    }
    EXPECT_EQ(rig.window.shows, 1) << c.name;
    EXPECT_GT(rig.window.shownPixels, 0) << c.name;
    // Holds the rectangle of the last present, which stands for the whole paint because exactly
    // one is expected above.
    const PixelRect shown = rig.window.lastShown;
    EXPECT_TRUE(shown.x >= c.within.x && shown.y >= c.within.y &&
                shown.x + shown.width <= c.within.x + c.within.width &&
                shown.y + shown.height <= c.within.y + c.within.height)
        << c.name << ": shown " << shown.x << "," << shown.y << " " << shown.width << "x" << shown.height;
  }
}

TEST_F(GlassPainterTest, SaveAndRestoreCopyTheGlassAreaOnly) {
  NullTextPainter text;
  PaintedGlass rig(text);
  Surface& composition = rig.painter->WritableComposition();
  // Larger than the glass area, so that there are pixels beyond 800x500 which a save or restore
  // could wrongly touch.
  composition.Reallocate(1000, 700);  // as a large picture would leave it
  rig.glass.SetCell(5, 5, {0xFF, 0, 0});
  rig.painter->DrawField();
  rig.painter->SaveFrame();
  Surface saved(1000, 700);
  saved.CopyFrom(composition, {0, 0, 1000, 700}, 0, 0);

  // Asked of the painter anew instead of using the reference above: this call is what makes the
  // painter forget what it knows of its pixels. A fill it did not hear of could leave RestoreFrame
  // believing that the kept pixels are still in place.
  rig.painter->WritableComposition().Fill({0, 0, 1000, 700}, kMark);
  rig.painter->RestoreFrame();
  for (int y = 0; y < 700; y += 3) {
    for (int x = 0; x < 1000; x += 3) {
      const bool inside = x < 800 && y < 500;
      ASSERT_EQ(composition.ColorAt(x, y), inside ? saved.ColorAt(x, y) : kMark) << x << "," << y;
      if (!inside) {
        ASSERT_EQ(rig.painter->Keep().ColorAt(x, y), kBlack) << "keep outside the glass area";
      }
    }
  }
}

// A restore right after a save finds the kept pixels where it would copy them;
// one after anything has drawn there must copy them back.
TEST_F(GlassPainterTest, RestoreAfterADrawingSinceTheSaveBringsTheKeptPixelsBack) {
  struct Case {
    const char* name;
    std::function<void(PaintedGlass&)> draw;
  };
  // The square of cell (20, 30) at 10 pixels a cell, so the copied tiles and the changed cell all
  // land on it.
  const PixelRect square{200, 300, 10, 10};
  const std::vector<Case> cases{
      {"a tile",
       [](PaintedGlass& r) {
         r.painter->BlitTile(200, 300, {0xFF, 0, 0});
       }},
      {"a changed cell",
       [](PaintedGlass& r) {
         r.glass.SetCell(20, 30, {0xFF00, 0, 0});
         r.painter->DrawField();
       }},
      {"a tile after a restore",
       [](PaintedGlass& r) {
         // This restore has nothing to copy; the tile after it must still be noticed, or the
         // second restore would skip the copy as well.
         r.painter->RestoreFrame();
         r.painter->BlitTile(200, 300, {0xFF, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    NullTextPainter text;
    PaintedGlass rig(text);
    ShowAndSave(rig);
    c.draw(rig);
    rig.painter->RestoreFrame();
    for (int y = square.y; y < square.y + square.height; ++y) {
      for (int x = square.x; x < square.x + square.width; ++x) {
        // Compares with the keep as it stands, so this tests the copying back; what a save puts
        // into the keep is the next test's matter.
        ASSERT_EQ(rig.painter->Composition().ColorAt(x, y), rig.painter->Keep().ColorAt(x, y))
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

// A save keeps the bare field of the cells it is made at, however much of it
// the keep held from an earlier save: here against a painter that saves them afresh.
TEST_F(GlassPainterTest, SaveKeepsTheBareFieldOfTheCellsItIsMadeAt) {
  struct Case {
    const char* name;
    std::function<void(PaintedGlass&)> beforeSave;
    std::vector<std::pair<int, int>> cells;  // where the cell is at the save
  };
  const GlassCell cell{0xFF00, 0, 0};
  const std::vector<Case> cases{
      {"a burst frame, then the collapse",
       [&](PaintedGlass& r) {
         r.painter->RestoreFrame();
         // This tile lies at cell (30, 20), which is not in the case's list: it belongs to the
         // burst frame alone and must not reach the keep at the next save.
         r.painter->BlitTile(300, 200, {0xFF, 0, 0});
         r.painter->FinishFrame(r.window);
         r.glass.SetCell(20, 30, cell);
         r.painter->DrawField();
       },
       {{20, 30}}},
      {"a changed cell finished before the field is drawn again",
       [&](PaintedGlass& r) {
         r.glass.SetCell(20, 30, cell);
         r.painter->DrawField();
         r.painter->FinishFrame(r.window);
         // Nothing has changed since the previous DrawField, yet the keep is still older than the
         // cell. A save that copied just what the last field drawing changed would miss it.
         r.painter->DrawField();
       },
       {{20, 30}}},
      {"a changed cell after the keep was forgotten",
       [&](PaintedGlass& r) {
         r.glass.SetCell(20, 30, cell);
         // Nothing is written; the call by itself makes the painter give up what it knows of the
         // composition and the keep. The first cell is then drawn by DrawAll and the second by
         // DrawField, and the save must hold both.
         static_cast<void>(r.painter->WritableComposition());
         r.painter->DrawAll(r.window);
         r.glass.SetCell(40, 10, cell);
         r.painter->DrawField();
       },
       {{20, 30}, {40, 10}}},
  };
  for (const Case& c : cases) {
    NullTextPainter text;
    PaintedGlass rig(text);
    ShowAndSave(rig);
    c.beforeSave(rig);
    rig.painter->SaveFrame();

    // A painter with no earlier save has nothing to reuse, so its keep is the yardstick for every
    // pixel of the glass area.
    PaintedGlass fresh(text);
    for (auto [x, y] : c.cells) fresh.glass.SetCell(x, y, cell);
    ShowAndSave(fresh);
    for (int y = 0; y < 500; ++y) {
      for (int x = 0; x < 800; ++x) {
        ASSERT_EQ(rig.painter->Keep().ColorAt(x, y), fresh.painter->Keep().ColorAt(x, y))
            << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(GlassPainterTest, CompositionHoldsTheGlassAreaWithoutAPicture) {
  NullTextPainter text;
  PaintedGlass rig(text, false);
  // At least, not exactly: the composition may be larger than the glass. It has to cover 560x350
  // before the first rebuild and 800x500 once the cells have grown.
  EXPECT_GE(rig.painter->Composition().Width(), 560);
  EXPECT_GE(rig.painter->Composition().Height(), 350);
  rig.RebuildTiles(10);
  rig.painter->DrawAll(rig.window);
  EXPECT_GE(rig.painter->Composition().Width(), 800);
  EXPECT_GE(rig.painter->Composition().Height(), 500);
  // The last pixel of the glass area, on no grid line (799 and 499 both end in 9), so background
  // here shows that the frame reaches the far corner.
  EXPECT_EQ(rig.window.Pixels().ColorAt(799, 499), GlassPainter::kBackground);
  EXPECT_EQ(rig.painter->Keep().Width(), 2048);
  EXPECT_EQ(rig.painter->Tiles().Height(), 2048);
}

TEST_F(GlassPainterTest, RateTextIsBlackOnTheWindowsOpaqueWhiteAndPresented) {
  RecordingText text;
  PaintedGlass rig(text);
  // No frame is drawn before this: the text goes straight onto the window with its own opaque
  // background, and the call presents it without a FinishFrame.
  rig.painter->DrawRateText(rig.window, 250);
  ASSERT_EQ(text.calls.size(), 1u);
  const RecordingText::Call& call = text.calls[0];
  EXPECT_EQ(call.text, "FPS=250");
  EXPECT_EQ(call.font, TextFont::System);
  EXPECT_EQ(call.x, 320);
  EXPECT_EQ(call.y, 0);
  EXPECT_EQ(call.color, kBlack);
  EXPECT_TRUE(call.opaque);
  EXPECT_EQ(call.background, kWhite);
  EXPECT_EQ(rig.window.shows, 1);
  EXPECT_TRUE(rig.window.ScreenShowsSurface());
}

}  // namespace
