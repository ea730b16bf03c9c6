#include "tools/PngFile.h"

#include <QImage>
#include <QString>

#include "platform/Surface.h"

namespace {

// Fast over small: a game's frames are mostly flat colour, which deflates well at any level.
constexpr int kPngQuality = 80;

}  // namespace

bool SavePng(const Surface& pixels, const std::string& path) {
  const QImage frame(reinterpret_cast<const uchar*>(pixels.Bits()), pixels.Width(), pixels.Height(),
                     static_cast<qsizetype>(pixels.Width()) * 4, QImage::Format_RGB32);
  return !frame.isNull() && frame.save(QString::fromStdString(path), "PNG", kPngQuality);
}
