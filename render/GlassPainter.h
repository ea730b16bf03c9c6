#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/GlassCell.h"
#include "game/GlassDrawing.h"
#include "platform/Surface.h"
#include "render/PictureSource.h"
#include "render/RowSpans.h"
#include "render/StatusLabels.h"

class CGlass;
class TextPainter;
class WindowSurface;

// The drawing side of the glass over our surfaces: the composition, keep and
// tile surfaces, the tile strip, frames with their status line, and the
// background picture. The text painter and the pictures outlive every glass drawn with them.
[[nodiscard]] GlassDrawingFactory MakeGlassPainter(TextPainter& text, PictureSource& pictures = PictureSource::Shared(),
                                                   const StatusLabels& labels = {});

// What MakeGlassPainter builds. It reads the glass's cells, CellSize and
// statistics, never writes them; every random draw of the drawing rules is
// taken here (three per painted tile square), whatever it composes.
//
// Each frame comes out as if it were composed in full, but only what can have
// changed is composed and sent. The painter keeps the last frame it composed:
// the cells and the status texts it was made from, and the open pixels of the
// glass area, those that may not show that frame finished (blocks of columns
// per row, see RowSpans). DrawField composes the open pixels and the squares
// that a changed cell covered or covers, from the new cells; FinishFrame adds
// the status line's rows when a text changes or another open pixel meets them,
// draws grid and texts there and copies the open pixels to the window, which
// keeps only those that differ. In the Field phase the open pixels show the
// bare field, or below the status line maybe the finished frame, which differs
// from it only by the grid that the finish draws again; all others show the
// finished frame. In the Finished phase the open pixels are those that tiles
// were copied to (the burst's flying cells). A tile copied onto the status
// line reopens the pixels under it first (they get the bare field back).
// Anything else that changes the composition (tiles painted, a picture loaded,
// the store grown, the keep surface restored when it holds something else, a
// write from outside) forgets the last frame: every pixel is open.
class GlassPainter final : public GlassDrawing {
 public:
  // Red, green, blue = (sin phase + 1) x 100 truncated, for phases 0, 0.1 and 0.5.
  static constexpr uint32_t kBackground = 0x936D64;
  static constexpr int kStoreSide = 2048;  // keep and tile stores
  // The rows the status texts can reach, across the glass: a 35-pixel
  // character cell at the top and the glyphs' overhang (the text painter
  // draws each text with a margin of 8 pixels), rounded up.
  static constexpr int kStatusRows = 48;

  // Builds the surfaces and loads the first background picture.
  GlassPainter(const CGlass& glass, TextPainter& text, PictureSource& pictures = PictureSource::Shared(),
               StatusLabels labels = {});

  void PaintTiles() override;
  void DrawField() override;
  void FinishFrame(WindowSurface& destination) override;
  void SaveFrame() override;
  void RestoreFrame() override;
  void BlitTile(int x, int y, const GlassCell& cell) override;
  void NextBackground() override;
  void DrawRateText(WindowSurface& destination, int rate) override;

  // Every pixel is open: the next frame is composed and sent in full.
  void ForgetFrame();

  [[nodiscard]] static int TileIndex(uint32_t color);

  [[nodiscard]] const Surface& Composition() const { return composition_; }
  // For a write from outside; the last frame is forgotten.
  [[nodiscard]] Surface& WritableComposition();
  [[nodiscard]] const Surface& Keep() const { return keep_; }
  [[nodiscard]] const Surface& Tiles() const { return tiles_; }

 private:
  // The numbers the four status texts are formatted from.
  struct Status {
    int score = 0;
    int lines = 0;
    int level = 0;
    int seconds = 0;  // whole seconds of PlayTime
    friend bool operator==(const Status&, const Status&) = default;
  };

  // Three draws, then a black square of side - 2 at a one-pixel inset.
  static void PaintTile(Surface& surface, int x, int y, uint32_t color, int side);
  // The squares that the decorative figure's tiles fill, in drawing order;
  // made again only when the cell size changed.
  [[nodiscard]] const std::vector<PixelRect>& DecorSquares();
  // Background, the last frame's cells and decorative figure in these rectangles; no draws.
  void ComposeField(const std::vector<PixelRect>& rects);
  void ComposeField(Surface& target, const std::vector<PixelRect>& rects);
  void ComposeField(Surface& target, PixelRect rect, const std::vector<PixelRect>& decor);
  void Restore(const std::vector<PixelRect>& rects);
  // The finished pixels of rect get their bare field back and become open.
  void Reopen(PixelRect rect);
  // Compares the cells of the rows written since the last frame (by the
  // glass's row versions) with the last frame's, takes them over and adds the
  // squares that changed ones covered or cover; true when any changed.
  bool AddChangedCells(RowSpans& area);
  void AddCellSquare(RowSpans& area, int column, int row, const GlassCell& cell) const;
  void DrawGrid(PixelRect rect);
  [[nodiscard]] Status CurrentStatus() const;
  // The status texts from first on, the texts before it as they were last drawn.
  void DrawStatusLine(const Status& status, int first);
  // The status texts that changed, and those after them, drawn again.
  void RedrawChangedTexts(const Status& status);
  // Which of the four texts is the first to differ from the last status.
  [[nodiscard]] int FirstChangedText(const Status& status) const;
  // Where a text as last drawn may have drawn, across the status line's rows.
  [[nodiscard]] PixelRect TextBox(int index) const;
  // The first text to draw again when those from first on change.
  [[nodiscard]] int RedrawnFrom(int first) const;
  // The first column of the open pixels' block that holds column x.
  [[nodiscard]] int BlockStart(int x) const;
  // Grid on the open pixels below the status line, and those pixels and
  // whatever else the window lacks to the destination.
  void GridAndSend(WindowSurface& destination);
  // Sizes the pixel sets to the glass area; a new size or cell size forgets the frame.
  void FitArea();
  // Grows the composition store to hold the glass area, keeping its pixels.
  void CoverGlassArea();
  [[nodiscard]] PixelRect GlassArea() const;
  [[nodiscard]] PixelRect StatusLine() const;
  // Debug builds: every so often a finished frame is recomposed in full and
  // must come out the same.
  void CheckAgainstFullFrame(const Status& status);

  const CGlass& glass_;
  TextPainter& text_;
  PictureSource& pictures_;
  const StatusLabels labels_;
  Surface composition_;
  Surface keep_;
  Surface tiles_;

  // What the last frame step left on the composition.
  enum class Phase {
    Forgotten,  // no frame is known: every pixel is open
    Field,      // DrawField or RestoreFrame: the field composed, not finished
    Finished,   // FinishFrame on a known frame
  };

  // The last frame.
  Phase phase_ = Phase::Forgotten;
  std::vector<GlassCell> lastCells_;    // the glass's layout: row by row
  std::vector<uint32_t> lastVersions_;  // the glass's row versions lastCells_ was taken at
  Status lastStatus_;
  // Where each status text was last drawn: its cell's columns.
  struct TextSpan {
    int left = 0;
    int right = 0;
  };
  std::array<TextSpan, 4> texts_{};
  bool textsKnown_ = false;
  int lastCellSize_ = 0;
  std::vector<PixelRect> decor_;  // DecorSquares at decorSide_
  int decorSide_ = -1;
  RowSpans open_;
  RowSpans blitted_;                       // where tiles went since the field was composed or restored
  bool keepHasBareField_ = false;          // the keep surface holds the bare field of the last cells
  bool keepBareOutsideOpen_ = false;       // or does but where cells changed, which are all open
  bool keepIsComposition_ = false;         // a restore would copy what the composition holds already
  int framesUnchecked_ = 0;                // debug builds: whole frames since the last one recomposed in full
  const WindowSurface* sentTo_ = nullptr;  // where the last frame went
};
