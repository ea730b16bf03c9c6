#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <utility>

#include "platform/Surface.h"

namespace {

QString FileName(const std::string& name) {
  return QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
}

// The whole file, or nothing when it cannot be read or is larger than the cap.
QByteArray ReadWhole(const std::string& name) {
  // Only a regular file: opening a FIFO would wait for a writer that never comes.
  if (!QFileInfo(FileName(name)).isFile()) {
    return {};
  }
  QFile file(FileName(name));
  if (!file.open(QIODevice::ReadOnly) || file.isSequential()) {
    return {};
  }
  const qint64 size = file.size();
  if (size <= 0 || size > kMaxPictureFileBytes) {
    return {};
  }
  return file.read(size);
}

// Qt's reader pads a cut-off picture with grey and reports success, so a file
// counts as whole only when its end-of-image marker is there. The marker cannot
// occur inside the coded data; some writers append a little data after it.
constexpr qsizetype kTrailerAllowance = 4096;

bool HasEndOfImage(const QByteArray& bytes) {
  const qsizetype from = std::max<qsizetype>(0, bytes.size() - kTrailerAllowance);
  return bytes.indexOf(QByteArrayView("\xFF\xD9", 2), from) >= 0;
}

bool SizeAcceptable(QSize size, const PictureLimits& limits) {
  return size.isValid() && size.width() <= limits.side && size.height() <= limits.side &&
         int64_t{size.width()} * size.height() * 4 <= limits.pixelBytes;
}

QImage Decode(QByteArray& bytes, const PictureLimits& limits) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoDetectImageFormat(false);
  // In whole megabytes, at least one.
  reader.setAllocationLimit(static_cast<int>(std::max<int64_t>(1, (limits.pixelBytes + (1 << 20) - 1) >> 20)));
  if (!reader.canRead() || !SizeAcceptable(reader.size(), limits)) {
    return {};
  }
  QImage image = reader.read();
  if (image.isNull() || !SizeAcceptable(image.size(), limits)) {
    return {};
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

bool LoadPicture(Surface& surface, const std::string& name) {
  const QByteArray bytes = ReadWhole(name);
  return LoadPictureBytes(surface, std::as_bytes(std::span(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

bool LoadPictureBytes(Surface& surface, std::span<const std::byte> data, const PictureLimits& limits) {
  // Not copied: the reader only reads.
  QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  if (bytes.isEmpty() || bytes.size() > kMaxPictureFileBytes || !HasEndOfImage(bytes)) {
    return false;
  }
  const QImage image = Decode(bytes, limits);
  if (image.isNull()) {
    return false;
  }
  Surface picture(image.width(), image.height());
  if (picture.Bits() == nullptr) {
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(image.width()) * sizeof(uint32_t);
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(picture.Bits() + static_cast<size_t>(y) * image.width(), image.constScanLine(y), rowBytes);
  }
  surface = std::move(picture);
  return true;
}
