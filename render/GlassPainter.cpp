#include "render/GlassPainter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <utility>

#include "game/FigureTable.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "platform/TextPainter.h"
#include "platform/WindowSurface.h"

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
    static_cast<void>(Random::Next());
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

GlassDrawingFactory MakeGlassPainter(TextPainter& text, PictureSource& pictures, const StatusLabels& labels) {
  return [&text, &pictures, labels](const CGlass& glass) -> std::unique_ptr<GlassDrawing> {
    return std::make_unique<GlassPainter>(glass, text, pictures, labels);
  };
}

GlassPainter::GlassPainter(const CGlass& glass, TextPainter& text, PictureSource& pictures, StatusLabels labels)
    : glass_(glass), text_(text), pictures_(pictures), labels_(std::move(labels)) {
  NextBackground();
  keep_.Reallocate(kStoreSide, kStoreSide);
  tiles_.Reallocate(kStoreSide, kStoreSide);
}

int GlassPainter::TileIndex(uint32_t color) {
  return ((color & 0xFFu) != 0 ? 1 : 0) + ((color & 0xFF00u) != 0 ? 2 : 0) + ((color & 0xFF0000u) != 0 ? 4 : 0);
}

void GlassPainter::PaintTile(Surface& surface, int x, int y, uint32_t color, int side) {
  if (side == 0 || color == 0) {
    return;
  }
  TakeTileDraws();
  surface.Fill({x + 1, y + 1, side - 2, side - 2}, kBlack);
}

void GlassPainter::PaintTiles() {
  keepIsComposition_ = false;
  CoverGlassArea();
  const int side = glass_.CellSize;
  for (int k = 0; k < static_cast<int>(kTileColors.size()); ++k) {
    PaintTile(tiles_, k * side, 0, kTileColors[static_cast<size_t>(k)], side);
  }
  ForgetFrame();
}

void GlassPainter::DrawField() {
  keepIsComposition_ = false;
  CoverGlassArea();
  FitArea();
  if (AddChangedCells(open_)) {
    // Where the bare field changed, the pixels are open now.
    keepBareOutsideOpen_ = keepBareOutsideOpen_ || keepHasBareField_;
    keepHasBareField_ = false;
  }
  // The decorative figure takes its twelve draws whether or not its squares are composed.
  for (size_t i = 0; i < DecorSquares().size(); ++i) {
    TakeTileDraws();
  }
  // With the cells unchanged since the keep got their bare field (the burst's
  // collapse of empty rows), copying it is the cheaper way to compose.
  if (keepHasBareField_) {
    Restore(open_.Rects());
  } else {
    ComposeField(open_.Rects());
  }
  phase_ = Phase::Field;
  blitted_.Clear();
}

bool GlassPainter::AddChangedCells(RowSpans& area) {
  const std::span<const std::byte> now = glass_.CellBytes();
  const std::span<const uint32_t> versions = glass_.RowVersions();
  const size_t count = now.size() / sizeof(GlassCell);
  if (phase_ == Phase::Forgotten || lastCells_.size() != count) {
    lastCells_.resize(count);
    std::memcpy(lastCells_.data(), now.data(), count * sizeof(GlassCell));
    lastVersions_.assign(versions.begin(), versions.end());
    area.AddAll();
    return true;
  }
  const size_t columns = static_cast<size_t>(glass_.Columns);
  const size_t rowBytes = columns * sizeof(GlassCell);
  bool changed = false;
  for (int row = 0; row < glass_.Rows; ++row) {
    if (versions[static_cast<size_t>(row)] == lastVersions_[static_cast<size_t>(row)]) {
      continue;
    }
    lastVersions_[static_cast<size_t>(row)] = versions[static_cast<size_t>(row)];
    GlassCell* last = lastCells_.data() + static_cast<size_t>(row) * columns;
    const std::byte* cells = now.data() + static_cast<size_t>(row) * rowBytes;
    if (std::memcmp(last, cells, rowBytes) == 0) {
      continue;
    }
    for (size_t column = 0; column < columns; ++column) {
      GlassCell cell;
      std::memcpy(&cell, cells + column * sizeof(GlassCell), sizeof cell);
      if (!LooksAlike(last[column], cell)) {
        AddCellSquare(area, static_cast<int>(column), row, last[column]);
        AddCellSquare(area, static_cast<int>(column), row, cell);
        changed = true;
      }
      last[column] = cell;
    }
  }
  return changed;
}

// A cell is drawn at its row plus its offset, unless it lands wholly off the
// store; a loaded offset may be anything.
void GlassPainter::AddCellSquare(RowSpans& area, int column, int row, const GlassCell& cell) const {
  const int side = glass_.CellSize;
  const int64_t y = int64_t{row} * side + cell.OffsetY;
  if (cell.Color != 0 && y > -side && y < composition_.Height()) {
    area.Add({column * side, static_cast<int>(y), side, side});
  }
}

const std::vector<PixelRect>& GlassPainter::DecorSquares() {
  // Half-size cells at (8s, 2s), column by column.
  const int side = glass_.CellSize;
  if (side == decorSide_) {
    return decor_;
  }
  decorSide_ = side;
  decor_.clear();
  const CFigure& figure = DecorFigure();
  const int half = side / 2;
  if (half == 0) {
    return decor_;
  }
  for (int column = 0; column < figure.Width(); ++column) {
    for (int row = 0; row < figure.Height(); ++row) {
      if (figure.At(row, column) != 0) {
        decor_.push_back({8 * side + column * half + 1, 2 * side + row * half + 1, half - 2, half - 2});
      }
    }
  }
  return decor_;
}

void GlassPainter::ComposeField(const std::vector<PixelRect>& rects) { ComposeField(composition_, rects); }

void GlassPainter::ComposeField(Surface& target, const std::vector<PixelRect>& rects) {
  const std::vector<PixelRect>& decor = DecorSquares();
  for (const PixelRect& rect : rects) {
    ComposeField(target, rect, decor);
  }
}

// Within rect, in the full frame's order: the fill, the cells column by column
// and top to bottom, the decorative figure's squares.
void GlassPainter::ComposeField(Surface& target, PixelRect rect, const std::vector<PixelRect>& decor) {
  target.Fill(rect, kBackground);
  const int side = glass_.CellSize;
  if (side <= 0) {
    return;
  }
  const int64_t top = rect.y;
  const int64_t bottom = int64_t{rect.y} + rect.height;
  const int left = rect.x;
  const int right = rect.x + rect.width;
  for (int column = std::max(left / side, 0); column < glass_.Columns && column * side < right; ++column) {
    const int x = column * side;
    const int from = std::max(x, left);
    const int to = std::min(x + side, right);
    for (int row = 0; row < glass_.Rows; ++row) {
      const GlassCell& cell = lastCells_[static_cast<size_t>(row) * glass_.Columns + column];
      const int64_t y = int64_t{row} * side + cell.OffsetY;
      if (cell.Color == 0 || y <= -side || y >= composition_.Height() || y >= bottom || y + side <= top) {
        continue;
      }
      const int64_t y0 = std::max(y, top);
      const int64_t y1 = std::min(y + side, bottom);
      target.CopyFrom(
          tiles_,
          {TileIndex(cell.Color) * side + from - x, static_cast<int>(y0 - y), to - from, static_cast<int>(y1 - y0)},
          from, static_cast<int>(y0));
    }
  }
  for (const PixelRect& square : decor) {
    const int x0 = std::max(square.x, left);
    const int x1 = std::min(square.x + square.width, right);
    const int y0 = std::max(square.y, rect.y);
    const int y1 = std::min(square.y + square.height, rect.y + rect.height);
    if (x0 < x1 && y0 < y1) {
      target.Fill({x0, y0, x1 - x0, y1 - y0}, kBlack);
    }
  }
}

void GlassPainter::Restore(const std::vector<PixelRect>& rects) {
  for (const PixelRect& rect : rects) {
    composition_.CopyFrom(keep_, rect, rect.x, rect.y);
  }
}

void GlassPainter::Reopen(PixelRect rect) {
  if (open_.Covers(rect)) {
    return;  // the burst's flying cells, mostly
  }
  const std::vector<PixelRect> missing = open_.Missing(rect);
  if (missing.empty()) {
    return;
  }
  if (keepHasBareField_) {
    Restore(missing);
  } else {
    ComposeField(missing);
  }
  open_.Add(rect);
}

void GlassPainter::FinishFrame(WindowSurface& destination) {
  keepIsComposition_ = false;
  keepBareOutsideOpen_ = false;  // the open pixels change
  CoverGlassArea();
  FitArea();
  const Status status = CurrentStatus();
  // A frame of the last cells with nothing copied over its field: what a full composition gives.
  const bool whole = phase_ == Phase::Field && blitted_.Empty();
  if (phase_ == Phase::Finished) {
    // A second finish draws the texts over themselves, as a full frame would:
    // what the pixels show is no known frame any more.
    ForgetFrame();
  } else if (status != lastStatus_ && textsKnown_ && !open_.Meets(StatusLine())) {
    RedrawChangedTexts(status);
  } else if (status != lastStatus_ || open_.Meets(StatusLine())) {
    Reopen(StatusLine());
  }
  if (open_.Covers(StatusLine())) {
    DrawGrid(StatusLine());
    DrawStatusLine(status, 0);
  }
  lastStatus_ = status;
  GridAndSend(destination);
#ifndef NDEBUG
  if (whole) {
    CheckAgainstFullFrame(status);
  }
#else
  static_cast<void>(whole);
#endif
  if (phase_ != Phase::Forgotten) {
    // The frame is finished everywhere but where tiles went since its field:
    // those pixels are the open ones now, and the others are open no more.
    std::swap(open_, blitted_);
    phase_ = Phase::Finished;
  }
  blitted_.Clear();
  destination.Present();
}

// Adds to the open pixels what the window lacks besides them: FinishFrame
// replaces them afterwards, or they are all open anyway.
void GlassPainter::GridAndSend(WindowSurface& destination) {
  if (&destination != sentTo_) {
    open_.AddAll();
  }
  const Damage overdrawn = destination.TakeOverdrawn();
  for (const PixelRect& drawn : overdrawn.Rects()) {
    open_.Add(drawn);
  }
  for (const PixelRect& rect : open_.Rects()) {
    // Below the status line the grid may go over finished pixels again: it
    // draws the same lines there. It is drawn just before the copy, while the
    // rectangle is still in cache.
    const int top = std::max(rect.y, kStatusRows);
    DrawGrid({rect.x, top, rect.width, rect.y + rect.height - top});
    destination.CopyChanged(composition_, rect);
  }
  sentTo_ = &destination;
}

void GlassPainter::DrawGrid(PixelRect rect) {
  // Lines from (x, 0) to (x, H) for x = 0, s, ... < W, and from (0, y) to
  // (W, y) for y = 0, s, ... < H: none along the right or bottom edge.
  const int side = glass_.CellSize;
  if (side <= 0 || glass_.PixelWidth() > composition_.Width()) {
    return;
  }
  const uint32_t black = Surface::ToPixel(kBlack);
  const int bottom = std::min(rect.y + rect.height, composition_.Height());
  const int firstLine = (rect.x + side - 1) / side * side;
  for (int y = rect.y; y < bottom; ++y) {
    if (y % side == 0) {
      composition_.Fill({rect.x, y, rect.width, 1}, kBlack);
      continue;
    }
    uint32_t* row = composition_.Bits() + static_cast<size_t>(y) * composition_.Width();
    for (int x = firstLine; x < rect.x + rect.width; x += side) {
      row[x] = black;
    }
  }
}

GlassPainter::Status GlassPainter::CurrentStatus() const {
  return {glass_.Score, glass_.Lines, glass_.Level, WholeSeconds(glass_.PlayTime)};
}

// Only the texts from the first that changed on: the pixels from their boxes
// to the line's end get the bare field back, and grid and texts are drawn there.
void GlassPainter::RedrawChangedTexts(const Status& status) {
  const int first = RedrawnFrom(FirstChangedText(status));
  const int left = BlockStart(TextBox(first).x);
  const PixelRect tail{left, 0, glass_.PixelWidth() - left, kStatusRows};
  Reopen(tail);
  if (open_.Covers(StatusLine())) return;  // the whole line is drawn then
  DrawGrid(tail);
  DrawStatusLine(status, first);
}

int GlassPainter::FirstChangedText(const Status& status) const {
  if (status.score != lastStatus_.score) return 0;
  if (status.lines != lastStatus_.lines) return 1;
  if (status.level != lastStatus_.level) return 2;
  return 3;
}

PixelRect GlassPainter::TextBox(int index) const {
  const TextSpan& span = texts_[static_cast<size_t>(index)];
  return {span.left - TextPainter::kOverhang, 0, span.right - span.left + 2 * TextPainter::kOverhang, kStatusRows};
}

// The open pixels come in whole blocks of columns: a text whose box reaches
// into the block where the first redrawn one begins is drawn again too.
int GlassPainter::RedrawnFrom(int first) const {
  while (first > 0) {
    const PixelRect before = TextBox(first - 1);
    if (before.x + before.width <= BlockStart(TextBox(first).x)) break;
    --first;
  }
  return first;
}

int GlassPainter::BlockStart(int x) const { return std::max(x, 0) / open_.BlockWidth() * open_.BlockWidth(); }

void GlassPainter::DrawStatusLine(const Status& status, int first) {
  // Each buffer holds the longest number part: every number at its full eleven characters.
  char numbers[4][32];
  std::snprintf(numbers[0], sizeof numbers[0], " %06i", status.score);
  std::snprintf(numbers[1], sizeof numbers[1], " %03i", status.lines);
  std::snprintf(numbers[2], sizeof numbers[2], " %02i", status.level);
  std::snprintf(numbers[3], sizeof numbers[3], " %02i:%02i", status.seconds / 60, status.seconds % 60);
  // The lines and level texts begin with a space.
  const std::array<std::string, 4> texts{labels_.score + numbers[0], " " + labels_.lines + numbers[1],
                                         " " + labels_.level + numbers[2], labels_.time + numbers[3]};
  int x = first == 0 ? kStatusLeft - kStatusGap : texts_[static_cast<size_t>(first - 1)].right;
  for (size_t i = static_cast<size_t>(first); i < texts.size(); ++i) {
    texts_[i].left = x + kStatusGap;
    x = text_.DrawText(composition_, TextFont::Status, texts_[i].left, 0, texts[i], kWhite);
    texts_[i].right = x;
  }
  textsKnown_ = true;
}

void GlassPainter::SaveFrame() {
  CoverGlassArea();
  FitArea();
  if (phase_ == Phase::Finished) {
    keep_.CopyFrom(composition_, GlassArea(), 0, 0);
  } else {
    // The keep gets the bare field everywhere: the open pixels from the
    // composition, the others composed straight into it (unless it holds them
    // already), so that the composition keeps its finished pixels.
    for (const PixelRect& rect : open_.Rects()) {
      keep_.CopyFrom(composition_, rect, rect.x, rect.y);
    }
    if (!keepHasBareField_ && !keepBareOutsideOpen_) {
      ComposeField(keep_, open_.Missing(GlassArea()));
    }
  }
  keepBareOutsideOpen_ = false;
  keepHasBareField_ = phase_ == Phase::Field && blitted_.Empty();
  // Either the keep holds the whole composition, or a restore copies only open pixels.
  keepIsComposition_ = phase_ == Phase::Finished || keepHasBareField_;
}

void GlassPainter::RestoreFrame() {
  CoverGlassArea();
  FitArea();
  // Right after a save (the burst's first frame, and its first after the
  // collapse) the composition holds the kept pixels already.
  if (keepHasBareField_) {
    // The finished pixels show the same field under their grid and texts.
    if (!keepIsComposition_) Restore(open_.Rects());
    phase_ = Phase::Field;
  } else {
    if (!keepIsComposition_) composition_.CopyFrom(keep_, GlassArea(), 0, 0);
    ForgetFrame();
  }
  blitted_.Clear();
}

void GlassPainter::BlitTile(int x, int y, const GlassCell& cell) {
  if (cell.Color == 0) {
    return;
  }
  keepIsComposition_ = false;
  const int side = glass_.CellSize;
  const PixelRect square{x, y, side, side};
  // The tile covers its square whole. Below the status line the pixels under
  // it need not get their field back first: the finish draws the grid there
  // again and nothing else. The status line's texts must not be drawn twice.
  if (phase_ != Phase::Finished && square.y < kStatusRows) {
    Reopen(square);
  }
  open_.Add(square);
  blitted_.Add(square);
  composition_.CopyFrom(tiles_, {TileIndex(cell.Color) * side, 0, side, side}, x, y);
}

void GlassPainter::NextBackground() {
  keepIsComposition_ = false;
  if (pictures_.Next(composition_)) {
    ForgetFrame();
  }
  CoverGlassArea();
}

void GlassPainter::DrawRateText(WindowSurface& destination, int rate) {
  char text[32];
  std::snprintf(text, sizeof text, "FPS=%i", rate);
  // A window surface's own text attributes: the system font on an opaque white ground.
  destination.Overdraw(
      [&](Surface& window) { return text_.DrawOpaque(window, TextFont::System, kRateX, 0, text, kBlack, kWhite); });
  destination.Present();
}

void GlassPainter::ForgetFrame() {
  keepIsComposition_ = false;
  keepBareOutsideOpen_ = false;
  phase_ = Phase::Forgotten;
  keepHasBareField_ = false;
  open_.AddAll();
}

Surface& GlassPainter::WritableComposition() {
  ForgetFrame();
  return composition_;
}

void GlassPainter::FitArea() {
  if (open_.Width() == glass_.PixelWidth() && open_.Height() == glass_.PixelHeight() &&
      lastCellSize_ == glass_.CellSize) {
    return;
  }
  open_.Reset(glass_.PixelWidth(), glass_.PixelHeight());
  blitted_.Reset(glass_.PixelWidth(), glass_.PixelHeight());
  lastCellSize_ = glass_.CellSize;
  ForgetFrame();
}

PixelRect GlassPainter::GlassArea() const { return {0, 0, glass_.PixelWidth(), glass_.PixelHeight()}; }

PixelRect GlassPainter::StatusLine() const { return {0, 0, glass_.PixelWidth(), kStatusRows}; }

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

void GlassPainter::CheckAgainstFullFrame(const Status& status) {
  constexpr int kEvery = 64;  // frames
  if (++framesUnchecked_ < kEvery) {
    return;
  }
  framesUnchecked_ = 0;
  const PixelRect area = GlassArea();
  Surface finished(area.width, area.height);
  finished.CopyFrom(composition_, area, 0, 0);
  ComposeField({area});
  DrawGrid(area);
  DrawStatusLine(status, 0);
  bool same = true;
  for (int y = 0; y < area.height && same; ++y) {
    same = std::memcmp(composition_.Bits() + static_cast<size_t>(y) * composition_.Width(),
                       finished.Bits() + static_cast<size_t>(y) * finished.Width(),
                       static_cast<size_t>(area.width) * sizeof(uint32_t)) == 0;
  }
  composition_.CopyFrom(finished, {0, 0, area.width, area.height}, 0, 0);
  assert(same && "a frame differs from the same frame composed in full");
}
