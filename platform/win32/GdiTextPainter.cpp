/*
 * Draws text into a Surface through GDI by way of a scratch bitmap: the pixels under the text are
 * copied in, GDI draws over them, and the result is copied back. Each drawing method widens its
 * text, works out a rectangle with a margin and hands Around a callback that makes the GDI calls.
 * The memory DC, fonts, metrics and scratch are shared between calls, which change the selected
 * font and may replace the bitmap, so calls on one painter must not overlap.
 */
#include "platform/win32/GdiTextPainter.h"

#include <windows.h>
// winuser.h names DrawTextW so; ours is the painter's.
#undef DrawText

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "platform/win32/WideText.h"

namespace {

struct FontRequest {
  const wchar_t* face;  // null: the system font
  // Positive, so CreateFontW takes it as the height of the whole cell, not of the characters
  // alone.
  int cellHeight;
  int averageWidth;
};

// Indexed by TextFont.
constexpr std::array<FontRequest, 3> kFonts{{
    {L"Times New Roman", 35, 17},
    {L"Arial", 60, 30},
    {nullptr, 0, 0},
}};

// Glyphs may reach a little past their cell.
constexpr int kMargin = TextPainter::kOverhang;
// No text of the game is wider than this; a longer one is cut there.
constexpr int kMaxTextWidth = 4096;

struct DeleteObjectOf {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using UniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, DeleteObjectOf>;
using UniqueBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteObjectOf>;

// A DC made by CreateCompatibleDC is ended with DeleteDC, so it needs a deleter of its own.
struct DeleteDcOf {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
using UniqueDc = std::unique_ptr<std::remove_pointer_t<HDC>, DeleteDcOf>;

// Null stands for the system font; Select then takes the stock object, which is not ours to own.
[[nodiscard]] UniqueFont MakeFont(const FontRequest& request) {
  if (request.face == nullptr) return nullptr;
  return UniqueFont(CreateFontW(request.cellHeight, request.averageWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                RUSSIAN_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                DEFAULT_PITCH | FF_DONTCARE, request.face));
}

// The part of rect on the surface, or an empty one, which Around sees by its zero width. On a 100
// by 100 surface, {-2, 5, 10, 10} becomes {0, 5, 8, 10}.
[[nodiscard]] PixelRect Clipped(PixelRect rect, const Surface& surface) {
  const int left = std::max(rect.x, 0);
  const int top = std::max(rect.y, 0);
  const int right = std::min(rect.x + rect.width, surface.Width());
  const int bottom = std::min(rect.y + rect.height, surface.Height());
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace

struct GdiTextPainter::Impl {
  UniqueDc dc{CreateCompatibleDC(nullptr)};
  std::array<UniqueFont, kFonts.size()> fonts{MakeFont(kFonts[0]), MakeFont(kFonts[1]), MakeFont(kFonts[2])};
  std::array<TEXTMETRICW, kFonts.size()> metrics{};
  // The scratch DIB section and its pixels, grown as texts need.
  UniqueBitmap bitmap;
  uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;

  Impl() {
    // GDI measures whichever font is selected, so each is selected in turn and its metrics are
    // kept for Cell and AverageWidth.
    for (std::size_t i = 0; i < kFonts.size(); ++i) {
      Select(static_cast<TextFont>(i));
      GetTextMetricsW(dc.get(), &metrics[i]);
    }
  }

  void Select(TextFont font) {
    const UniqueFont& chosen = fonts[static_cast<std::size_t>(font)];
    SelectObject(dc.get(), chosen ? static_cast<HGDIOBJ>(chosen.get()) : GetStockObject(SYSTEM_FONT));
  }

  [[nodiscard]] int Cell(TextFont font) const { return metrics[static_cast<std::size_t>(font)].tmHeight; }

  // Leaves the font selected, and DrawText and DrawOpaque count on that: their callbacks select
  // none themselves.
  [[nodiscard]] int Advance(TextFont font, const std::wstring& text) {
    Select(font);
    SIZE size{};
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &size);
    return std::min<int>(size.cx, kMaxTextWidth);
  }

  // A scratch of at least this size, selected into the DC; false when GDI has none.
  [[nodiscard]] bool Reserve(int needWidth, int needHeight) {
    if (needWidth <= width && needHeight <= height && bitmap) return true;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // Neither side ever shrinks: a 300 by 40 scratch asked for 100 by 70 becomes 300 by 70.
    info.bmiHeader.biWidth = std::max(needWidth, width);
    info.bmiHeader.biHeight = -std::max(needHeight, height);  // top-down, as a Surface's rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    UniqueBitmap made(CreateDIBSection(dc.get(), &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    // The old scratch is still selected and its fields unchanged, so a later call can go on using
    // it.
    if (!made || pixels == nullptr) return false;
    // Selecting the new bitmap takes the old one out of the DC, which must come before the
    // assignment below deletes it.
    SelectObject(dc.get(), made.get());
    bitmap = std::move(made);
    bits = static_cast<uint32_t*>(pixels);
    width = info.bmiHeader.biWidth;
    height = -info.bmiHeader.biHeight;
    return true;
  }

  // The surface's pixels of area into the scratch's top left, or back.
  void CopyIn(const Surface& surface, PixelRect area) {
    // The rows have different strides: the scratch steps by its own width, which may exceed the
    // area's, and the surface by its full width.
    for (int row = 0; row < area.height; ++row) {
      std::memcpy(bits + static_cast<std::size_t>(row) * width,
                  surface.Bits() + static_cast<std::size_t>(area.y + row) * surface.Width() + area.x,
                  static_cast<std::size_t>(area.width) * 4);
    }
  }
  // GDI leaves the top byte of what it draws 0; a Surface's pixels have it set.
  void CopyOut(Surface& surface, PixelRect area) {
    for (int row = 0; row < area.height; ++row) {
      const uint32_t* from = bits + static_cast<std::size_t>(row) * width;
      uint32_t* to = surface.Bits() + static_cast<std::size_t>(area.y + row) * surface.Width() + area.x;
      for (int column = 0; column < area.width; ++column) to[column] = from[column] | 0xFF000000u;
    }
  }

  // Runs draw(dc, dx, dy) with the scratch holding the surface's pixels of area,
  // (dx, dy) the scratch's place of the surface's (0, 0); returns the area.
  template <typename Draw>
  PixelRect Around(Surface& surface, PixelRect wanted, Draw draw) {
    // Only visible pixels are copied, while the text keeps its true position through the offset.
    // With area.x at 40, dx is -40 and surface column 43 lands in scratch column 3.
    const PixelRect area = Clipped(wanted, surface);
    if (area.width == 0 || surface.Bits() == nullptr || !Reserve(area.width, area.height)) return {};
    CopyIn(surface, area);
    GdiFlush();
    draw(dc.get(), -area.x, -area.y);
    // GDI may batch its drawing, so it has to finish before CopyOut reads the pixels directly.
    GdiFlush();
    CopyOut(surface, area);
    return area;
  }
};

GdiTextPainter::GdiTextPainter() : impl_(std::make_unique<Impl>()) {}
GdiTextPainter::~GdiTextPainter() = default;

int GdiTextPainter::DrawText(Surface& surface, TextFont font, int x, int y, std::string_view text, uint32_t color) {
  const std::wstring wide = Widen(text);
  const int advance = impl_->Advance(font, wide);
  const PixelRect wanted{x - kMargin, y - kMargin, advance + 2 * kMargin, impl_->Cell(font) + 2 * kMargin};
  static_cast<void>(impl_->Around(surface, wanted, [&](HDC dc, int dx, int dy) {
    SetBkMode(dc, TRANSPARENT);
    // The colour goes to GDI as a COLORREF, red in the low byte, whereas the scratch's pixels hold
    // blue there.
    SetTextColor(dc, color);
    TextOutW(dc, x + dx, y + dy, wide.c_str(), static_cast<int>(wide.size()));
  }));
  // The pen position after the text, returned even when clipping left nothing to draw.
  return x + advance;
}

PixelRect GdiTextPainter::DrawOpaque(Surface& surface, TextFont font, int x, int y, std::string_view text,
                                     uint32_t color, uint32_t background) {
  const std::wstring wide = Widen(text);
  const int advance = impl_->Advance(font, wide);
  const PixelRect wanted{x - kMargin, y - kMargin, advance + 2 * kMargin, impl_->Cell(font) + 2 * kMargin};
  static_cast<void>(impl_->Around(surface, wanted, [&](HDC dc, int dx, int dy) {
    // GDI fills only the text's cell with the background; the margin around it keeps the surface's
    // pixels.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, background);
    SetTextColor(dc, color);
    TextOutW(dc, x + dx, y + dy, wide.c_str(), static_cast<int>(wide.size()));
  }));
  // This is the unclipped rectangle, margin included, whereas DrawCentred returns just the part
  // copied back.
  return wanted;
}

PixelRect GdiTextPainter::DrawCentred(Surface& surface, TextFont font, PixelRect box, std::string_view text,
                                      uint32_t color) {
  const std::wstring wide = Widen(text);
  const PixelRect wanted{box.x - kMargin, box.y - kMargin, box.width + 2 * kMargin, box.height + 2 * kMargin};
  // DrawTextW clips to the box, so the scratch needs the box's size and no measuring of the text;
  // the font must therefore be selected here.
  return impl_->Around(surface, wanted, [&](HDC dc, int dx, int dy) {
    impl_->Select(font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, color);
    RECT rect{box.x + dx, box.y + dy, box.x + box.width + dx, box.y + box.height + dy};
    ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, DT_CENTER | DT_TOP | DT_SINGLELINE);
  });
}

int GdiTextPainter::CellHeight(TextFont font) const { return impl_->Cell(font); }

// Measured from the font GDI actually supplied, so it can differ from the width asked for in
// kFonts.
int GdiTextPainter::AverageWidth(TextFont font) const {
  return impl_->metrics[static_cast<std::size_t>(font)].tmAveCharWidth;
}
