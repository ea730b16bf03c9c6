#include "render/GlassPainter.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

#include "game/FigureTable.h"
#include "game/Random.h"
#include "platform/PictureLoader.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"
#include "render/BackgroundSearch.h"

namespace {

// Every entry is non-zero, so every tile is painted; tiles are black whatever
// the entry says.
constexpr std::array<uint32_t, 8> kTileColors{0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                              0xFF00FF, 0xFFFF00, 0xFFFFFF, 0xFFFFFF};
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr int kStatusLeft = 40;
constexpr int kStatusGap = 25;
constexpr int kRateX = 320;

int WholeSeconds(double playTime) {
  if (!(playTime > 0.0)) {
    return 0;
  }
  return static_cast<int>(std::min(playTime, static_cast<double>(std::numeric_limits<int>::max())));
}

void TakeTileDraws() {
  for (int i = 0; i < 3; ++i) {
    (void)Random::Next();
  }
}

// Cells that draw the same pixels: both empty, or the same tile at the same offset.
bool LooksAlike(const GlassCell& a, const GlassCell& b) {
  if (a.Color == 0 || b.Color == 0) {
    return a.Color == b.Color;
  }
  return GlassPainter::TileIndex(a.Color) == GlassPainter::TileIndex(b.Color) && a.OffsetY == b.OffsetY;
}

}  // namespace

GlassDrawingFactory MakeGlassPainter(TextPainter& text) {
  return [&text](CGlass& glass) -> std::unique_ptr<GlassDrawing> {
    return std::make_unique<GlassPainter>(glass, text);
  };
}

GlassPainter::GlassPainter(CGlass& glass, TextPainter& text) : glass_(glass), text_(text) {
  NextBackground();
  keep_.Reallocate(kStoreSide, kStoreSide);
  tiles_.Reallocate(kStoreSide, kStoreSide);
}

int GlassPainter::TileIndex(uint32_t color) {
  return ((color & 0xFFu) != 0 ? 1 : 0) + ((color & 0xFF00u) != 0 ? 2 : 0) +
         ((color & 0xFF0000u) != 0 ? 4 : 0);
}

void GlassPainter::PaintTile(Surface& surface, int x, int y, uint32_t color, int side) {
  if (side == 0 || color == 0) {
    return;
  }
  TakeTileDraws();
  surface.Fill({x + 1, y + 1, side - 2, side - 2}, kBlack);
}

void GlassPainter::PaintTiles() {
  CoverGlassArea();
  const int side = glass_.CellSize;
  for (int k = 0; k < static_cast<int>(kTileColors.size()); ++k) {
    PaintTile(tiles_, k * side, 0, kTileColors[static_cast<size_t>(k)], side);
  }
  ForgetFrame();
}

void GlassPainter::DrawField() {
  CoverGlassArea();
  FitRows();
  RowSet rows = pending_;
  if (AddChangedCells(rows)) {
    keepHoldsField_ = false;
  }
  // The decorative figure takes its twelve draws whether or not its rows are composed.
  for (size_t i = 0; i < DecorSquares().size(); ++i) {
    TakeTileDraws();
  }
  ComposeField(rows);
  pending_ = std::move(rows);
  held_ = true;
  blitted_.Clear();
  finished_ = false;
}

bool GlassPainter::AddChangedCells(RowSet& rows) {
  const std::span<const std::byte> now = glass_.CellBytes();
  const size_t count = now.size() / sizeof(GlassCell);
  if (!held_ || heldCells_.size() != count) {
    heldCells_.resize(count);
    std::memcpy(heldCells_.data(), now.data(), count * sizeof(GlassCell));
    rows.AddAll();
    return true;
  }
  const size_t columns = static_cast<size_t>(glass_.Columns);
  const size_t rowBytes = columns * sizeof(GlassCell);
  bool changed = false;
  for (int row = 0; row < glass_.Rows; ++row) {
    GlassCell* held = heldCells_.data() + static_cast<size_t>(row) * columns;
    const std::byte* cells = now.data() + static_cast<size_t>(row) * rowBytes;
    if (std::memcmp(held, cells, rowBytes) == 0) {
      continue;
    }
    for (size_t column = 0; column < columns; ++column) {
      GlassCell cell;
      std::memcpy(&cell, cells + column * sizeof(GlassCell), sizeof cell);
      if (!LooksAlike(held[column], cell)) {
        AddCellRows(rows, row, held[column]);
        AddCellRows(rows, row, cell);
        changed = true;
      }
      held[column] = cell;
    }
  }
  return changed;
}

// A cell is drawn at its row plus its offset, unless it lands wholly off the
// store; a loaded offset may be anything.
void GlassPainter::AddCellRows(RowSet& rows, int row, const GlassCell& cell) const {
  const int side = glass_.CellSize;
  const int64_t y = int64_t{row} * side + cell.OffsetY;
  if (cell.Color != 0 && y > -side && y < composition_.Height()) {
    rows.Add(y, y + side);
  }
}

std::vector<PixelRect> GlassPainter::DecorSquares() const {
  // Half-size cells at (8s, 2s), column by column.
  const CFigure& figure = DecorFigure();
  const int side = glass_.CellSize;
  const int half = side / 2;
  std::vector<PixelRect> squares;
  if (half == 0) {
    return squares;
  }
  for (int column = 0; column < figure.Width; ++column) {
    for (int row = 0; row < figure.Height; ++row) {
      if (figure.At(row, column) != 0) {
        squares.push_back({8 * side + column * half + 1, 2 * side + row * half + 1, half - 2, half - 2});
      }
    }
  }
  return squares;
}

void GlassPainter::ComposeField(const RowSet& rows) {
  const std::vector<RowSet::Band> bands = rows.Bands();
  if (bands.empty()) {
    return;
  }
  const int width = glass_.PixelWidth();
  for (const RowSet::Band& band : bands) {
    composition_.Fill({0, band.top, width, band.bottom - band.top}, kBackground);
  }
  // Cells column by column, top to bottom, each cut to the bands it meets.
  const int side = glass_.CellSize;
  const int64_t top = bands.front().top;
  const int64_t bottom = bands.back().bottom;
  for (int column = 0; column < glass_.Columns; ++column) {
    for (int row = 0; row < glass_.Rows; ++row) {
      const GlassCell& cell = heldCells_[static_cast<size_t>(row) * glass_.Columns + column];
      const int64_t y = int64_t{row} * side + cell.OffsetY;
      if (cell.Color == 0 || y <= -side || y >= composition_.Height() || y >= bottom || y + side <= top) {
        continue;
      }
      const int tileX = TileIndex(cell.Color) * side;
      for (const RowSet::Band& band : bands) {
        const int64_t from = std::max<int64_t>(y, band.top);
        const int64_t to = std::min<int64_t>(y + side, band.bottom);
        if (from < to) {
          composition_.CopyFrom(tiles_, {tileX, static_cast<int>(from - y), side, static_cast<int>(to - from)},
                                column * side, static_cast<int>(from));
        }
      }
    }
  }
  for (const PixelRect& square : DecorSquares()) {
    for (const RowSet::Band& band : bands) {
      const int from = std::max(square.y, band.top);
      const int to = std::min(square.y + square.height, band.bottom);
      if (from < to) {
        composition_.Fill({square.x, from, square.width, to - from}, kBlack);
      }
    }
  }
}

void GlassPainter::RestoreRows(const RowSet& rows) {
  const int width = glass_.PixelWidth();
  for (const RowSet::Band& band : rows.Bands()) {
    composition_.CopyFrom(keep_, {0, band.top, width, band.bottom - band.top}, 0, band.top);
  }
}

void GlassPainter::Reopen(int top, int bottom) {
  top = std::max(top, 0);
  bottom = std::min(bottom, pending_.Size());
  if (top >= bottom || pending_.Holds(top, bottom)) {
    return;
  }
  RowSet rows;
  rows.Reset(pending_.Size());
  rows.Add(top, bottom);
  rows = rows.Without(pending_);
  if (keepHoldsField_) {
    RestoreRows(rows);
  } else {
    ComposeField(rows);
  }
  pending_.Add(rows);
}

void GlassPainter::FinishFrame() {
  CoverGlassArea();
  FitRows();
  const StatusTexts texts = FormatStatus();
  if (finished_) {
    // A second finish draws the texts over themselves, as a full frame would:
    // what the rows show is no held frame any more.
    ForgetFrame();
  } else if (texts != heldTexts_ || pending_.Meets(0, StatusRows())) {
    Reopen(0, StatusRows());
  }
  for (const RowSet::Band& band : pending_.Bands()) {
    for (int y = band.top; y < band.bottom; ++y) DrawGridRow(y);
  }
  if (pending_.Holds(0, StatusRows())) {
    DrawStatusLine(texts);
  }
  heldTexts_ = texts;
  SendFrame();
  if (held_) {
    pending_ = blitted_;
  }
  blitted_.Clear();
  finished_ = true;
  if (destination_ != nullptr) {
    destination_->Present();
  }
}

void GlassPainter::SendFrame() {
  if (destination_ == nullptr) {
    sentTo_ = nullptr;
    return;
  }
  RowSet rows = pending_;
  if (destination_ != sentTo_) {
    rows.AddAll();
  }
  const Damage overdrawn = destination_->TakeOverdrawn();
  for (const PixelRect& drawn : overdrawn.Rects()) {
    rows.Add(drawn.y, int64_t{drawn.y} + drawn.height);
  }
  const int width = glass_.PixelWidth();
  for (const RowSet::Band& band : rows.Bands()) {
    destination_->CopyChanged(composition_, {0, band.top, width, band.bottom - band.top});
  }
  sentTo_ = destination_;
}

void GlassPainter::DrawGridRow(int y) {
  // Lines from (x, 0) to (x, H) for x = 0, s, ... < W, and from (0, y) to
  // (W, y) for y = 0, s, ... < H: none along the right or bottom edge.
  const int side = glass_.CellSize;
  const int width = glass_.PixelWidth();
  if (side <= 0 || y >= composition_.Height() || width > composition_.Width()) {
    return;
  }
  if (y % side == 0) {
    composition_.Line(0, y, width, y);
    return;
  }
  const uint32_t black = Surface::ToPixel(kBlack);
  uint32_t* row = composition_.Bits() + static_cast<size_t>(y) * composition_.Width();
  for (int x = 0; x < width; x += side) {
    row[x] = black;
  }
}

GlassPainter::StatusTexts GlassPainter::FormatStatus() const {
  const int seconds = WholeSeconds(glass_.PlayTime);
  // Each buffer holds the longest text: every number at its full eleven characters.
  char score[48];
  char lines[48];
  char level[48];
  char time[48];
  std::snprintf(score, sizeof score, "ОЧКИ %06i", glass_.Score);
  std::snprintf(lines, sizeof lines, " ЛИНИЙ %03i", glass_.Lines);
  std::snprintf(level, sizeof level, " УРОВЕНЬ %02i", glass_.Level);
  std::snprintf(time, sizeof time, "ВРЕМЯ %02i:%02i", seconds / 60, seconds % 60);
  return {score, lines, level, time};
}

void GlassPainter::DrawStatusLine(const StatusTexts& texts) {
  int x = kStatusLeft - kStatusGap;
  for (const std::string& text : texts) {
    x = text_.DrawText(composition_, TextFont::Status, x + kStatusGap, 0, text, kWhite);
  }
}

void GlassPainter::SaveFrame() {
  CoverGlassArea();
  FitRows();
  if (!finished_) {
    Reopen(0, pending_.Size());  // the keep surface gets the bare field everywhere
  }
  keep_.CopyFrom(composition_, GlassArea(), 0, 0);
  keepHoldsField_ = !finished_ && held_ && blitted_.Empty();
}

void GlassPainter::RestoreFrame() {
  CoverGlassArea();
  FitRows();
  if (keepHoldsField_) {
    // The finished rows show the same field under their grid and texts.
    RestoreRows(pending_);
  } else {
    composition_.CopyFrom(keep_, GlassArea(), 0, 0);
    ForgetFrame();
  }
  blitted_.Clear();
  finished_ = false;
}

void GlassPainter::BlitTile(int x, int y, const GlassCell& cell) {
  if (cell.Color == 0) {
    return;
  }
  const int side = glass_.CellSize;
  if (finished_) {
    pending_.Add(y, int64_t{y} + side);
  } else {
    Reopen(y, y + side);
  }
  blitted_.Add(y, int64_t{y} + side);
  composition_.CopyFrom(tiles_, {TileIndex(cell.Color) * side, 0, side, side}, x, y);
}

void GlassPainter::NextBackground() { LoadBackground(BackgroundSearch::Shared().Advance()); }

void GlassPainter::LoadBackground(const std::string& name) {
  if (LoadPicture(composition_, name)) {
    ForgetFrame();
  }
  CoverGlassArea();
}

void GlassPainter::DrawRateText(int rate) {
  if (destination_ == nullptr) {
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "FPS=%i", rate);
  // A window surface's own text attributes: the system font on an opaque white ground.
  destination_->Overdraw([&](Surface& window) {
    return text_.DrawOpaque(window, TextFont::System, kRateX, 0, text, kBlack, kWhite);
  });
  destination_->Present();
}

void GlassPainter::SetDestination(WindowSurface* destination) { destination_ = destination; }

void GlassPainter::ForgetFrame() {
  held_ = false;
  keepHoldsField_ = false;
  pending_.AddAll();
}

Surface& GlassPainter::WritableComposition() {
  ForgetFrame();
  return composition_;
}

void GlassPainter::FitRows() {
  if (pending_.Size() == glass_.PixelHeight() && heldCellSize_ == glass_.CellSize) {
    return;
  }
  pending_.Reset(glass_.PixelHeight());
  blitted_.Reset(glass_.PixelHeight());
  heldCellSize_ = glass_.CellSize;
  ForgetFrame();
}

PixelRect GlassPainter::GlassArea() const {
  return {0, 0, glass_.PixelWidth(), glass_.PixelHeight()};
}

int GlassPainter::StatusRows() const { return std::min(kStatusRows, pending_.Size()); }

void GlassPainter::CoverGlassArea() {
  const int width = std::max(composition_.Width(), glass_.PixelWidth());
  const int height = std::max(composition_.Height(), glass_.PixelHeight());
  if (width == composition_.Width() && height == composition_.Height()) {
    return;
  }
  Surface grown(width, height);
  grown.CopyFrom(composition_, {0, 0, composition_.Width(), composition_.Height()}, 0, 0);
  composition_ = std::move(grown);
  ForgetFrame();
}
