#include "app/ViewSurface.h"

#include <QImage>
#include <algorithm>
#include <utility>

ViewSurface::ViewSurface(std::function<void()> presenter) : presenter_(std::move(presenter)) {}

void ViewSurface::Present() {
  if (presenter_) presenter_();
}

void ViewSurface::EnsureSize(int width, int height) {
  const Surface& pixels = Pixels();
  if (pixels.Width() >= width && pixels.Height() >= height) return;
  Pixels() = Surface(std::max(width, pixels.Width()), std::max(height, pixels.Height()));
}

QImage ViewSurface::Image() const {
  const Surface& pixels = Pixels();
  if (pixels.Bits() == nullptr) return {};
  return QImage(reinterpret_cast<const uchar*>(pixels.Bits()), pixels.Width(), pixels.Height(),
                static_cast<qsizetype>(pixels.Width()) * 4, QImage::Format_RGB32);
}
