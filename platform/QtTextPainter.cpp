#include "platform/QtTextPainter.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu/";

struct FontRequest {
  const char* file;
  int pixelSize;  // em size; DejaVu's cell is about 1.16 em
  int stretch;    // percent of the face's own width
};

// Indexed by TextFont. Sizes measured with QFontMetrics: Status gives a cell of
// 35 and, over the status line's own capitals and digits, an average advance of
// 17, so that the four texts fill the glass's width with the time reaching its
// right edge; Pause 60 and 30, System 16 and 7.
constexpr std::array<FontRequest, 3> kFonts{{
    {"DejaVuSerif.ttf", 30, 83},
    {"DejaVuSans.ttf", 52, 115},
    {"DejaVuSans.ttf", 14, 100},
}};

// The family a font file registers, loaded once per process; empty when the
// file is missing (Qt then falls back to its default face).
QString FamilyOf(const char* file) {
  static std::array<std::optional<QString>, kFonts.size()> families;
  for (size_t i = 0; i < kFonts.size(); ++i) {
    if (QLatin1StringView(kFonts[i].file) != QLatin1StringView(file)) {
      continue;
    }
    if (!families[i]) {
      const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kFontDirectory) + file);
      families[i] = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    return *families[i];
  }
  return {};
}

QFont MakeFont(const FontRequest& request) {
  QFont font(FamilyOf(request.file));
  font.setPixelSize(request.pixelSize);
  font.setStretch(request.stretch);
  font.setWeight(QFont::Normal);
  font.setStyleStrategy(QFont::NoFontMerging);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

QColor ToQColor(uint32_t color) {
  return QColor(static_cast<int>(color & 0xFFu), static_cast<int>(color >> 8 & 0xFFu),
                static_cast<int>(color >> 16 & 0xFFu));
}

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The surface's own pixels as an image, no copy; null when the surface has no store.
QImage Wrap(Surface& surface) {
  if (surface.Bits() == nullptr) {
    return {};
  }
  return QImage(reinterpret_cast<uchar*>(surface.Bits()), surface.Width(), surface.Height(),
                static_cast<qsizetype>(surface.Width()) * 4, QImage::Format_RGB32);
}

}  // namespace

struct QtTextPainter::Impl {
  struct Face {
    QFont font;
    QFontMetrics metrics;
  };
  // A text drawn once in its colour on a transparent ground, with a margin for
  // glyphs that reach past their cell; frames draw the same few texts again and again.
  struct Rendered {
    QImage image;
    int width = 0;
  };
  static constexpr int kMargin = TextPainter::kOverhang;
  static constexpr size_t kMaxRendered = 128;

  std::array<Face, kFonts.size()> faces{{
      {MakeFont(kFonts[0]), QFontMetrics(MakeFont(kFonts[0]))},
      {MakeFont(kFonts[1]), QFontMetrics(MakeFont(kFonts[1]))},
      {MakeFont(kFonts[2]), QFontMetrics(MakeFont(kFonts[2]))},
  }};
  std::unordered_map<std::string, Rendered> rendered;

  [[nodiscard]] const Face& Of(TextFont font) const { return faces[static_cast<size_t>(font)]; }

  const Rendered& Render(TextFont font, std::string_view text, uint32_t color) {
    std::string key;
    key.reserve(text.size() + 5);
    key.push_back(static_cast<char>(font));
    key.append(reinterpret_cast<const char*>(&color), sizeof color);
    key.append(text);
    if (const auto found = rendered.find(key); found != rendered.end()) {
      return found->second;
    }
    if (rendered.size() >= kMaxRendered) {
      rendered.clear();
    }
    const Face& face = Of(font);
    const QString string = FromUtf8(text);
    Rendered made;
    made.width = face.metrics.horizontalAdvance(string);
    made.image =
        QImage(made.width + 2 * kMargin, face.metrics.height() + 2 * kMargin, QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.setFont(face.font);
    painter.setPen(ToQColor(color));
    painter.drawText(kMargin, kMargin + face.metrics.ascent(), string);
    painter.end();
    return rendered.emplace(std::move(key), std::move(made)).first->second;
  }

  // Draws with the top left of the cell at (x, y); returns the advance width.
  int Draw(Surface& surface, TextFont font, int x, int y, std::string_view text, uint32_t color,
           std::optional<uint32_t> background) {
    const Rendered& made = Render(font, text, color);
    QImage image = Wrap(surface);
    if (image.isNull()) {
      return made.width;
    }
    QPainter painter(&image);
    if (background) {
      painter.fillRect(x, y, made.width, Of(font).metrics.height(), ToQColor(*background));
    }
    painter.drawImage(x - kMargin, y - kMargin, made.image);
    return made.width;
  }
};

QtTextPainter::QtTextPainter() : impl_(std::make_unique<Impl>()) {}
QtTextPainter::~QtTextPainter() = default;

int QtTextPainter::DrawText(Surface& surface, TextFont font, int x, int y, std::string_view text, uint32_t color) {
  return x + impl_->Draw(surface, font, x, y, text, color, std::nullopt);
}

PixelRect QtTextPainter::DrawOpaque(Surface& surface, TextFont font, int x, int y, std::string_view text,
                                    uint32_t color, uint32_t background) {
  const int width = impl_->Draw(surface, font, x, y, text, color, background);
  // The rendered text with its margin, which holds the ground's fill too.
  return {x - Impl::kMargin, y - Impl::kMargin, width + 2 * Impl::kMargin,
          impl_->Of(font).metrics.height() + 2 * Impl::kMargin};
}

PixelRect QtTextPainter::DrawCentred(Surface& surface, TextFont font, PixelRect box, std::string_view text,
                                     uint32_t color) {
  QImage image = Wrap(surface);
  if (image.isNull()) {
    return {};
  }
  QPainter painter(&image);
  painter.setFont(impl_->Of(font).font);
  painter.setPen(ToQColor(color));
  QRect drawn;
  painter.drawText(QRect(box.x, box.y, box.width, box.height), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                   FromUtf8(text), &drawn);
  // Glyphs may reach a little past the text's bounding rectangle.
  drawn.adjust(-Impl::kMargin, -Impl::kMargin, Impl::kMargin, Impl::kMargin);
  return {drawn.x(), drawn.y(), drawn.width(), drawn.height()};
}

int QtTextPainter::CellHeight(TextFont font) const { return impl_->Of(font).metrics.height(); }

int QtTextPainter::AverageWidth(TextFont font) const { return impl_->Of(font).metrics.averageCharWidth(); }
