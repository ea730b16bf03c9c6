/*
 * Links the drawing surface to its view through two callbacks, either of which may be empty, and
 * lends its pixels out as an image.
 */
#include "app/ViewSurface.h"

#include <QImage>
#include <algorithm>
#include <utility>

ViewSurface::ViewSurface(std::function<void(const Damage&)> show, std::function<void()> beforeWrite)
    : show_(std::move(show)), beforeWrite_(std::move(beforeWrite)) {}

void ViewSurface::Show(const Damage& damage) {
  if (show_) show_(damage);
}

void ViewSurface::BeforeWrite() {
  if (beforeWrite_) beforeWrite_();
}

void ViewSurface::EnsureSize(int width, int height) {
  const Surface& pixels = Pixels();
  if (pixels.Width() >= width && pixels.Height() >= height) return;
  // Each side grows on its own and neither shrinks: 300 x 400 asked for 200 x 500 becomes 300 x
  // 500.
  Resize(std::max(width, pixels.Width()), std::max(height, pixels.Height()));
}

QImage ViewSurface::Image() const {
  const Surface& pixels = Pixels();
  if (pixels.Bits() == nullptr) return {};
  return QImage(reinterpret_cast<const uchar*>(pixels.Bits()), pixels.Width(), pixels.Height(),
                static_cast<qsizetype>(pixels.Width()) * 4, QImage::Format_RGB32);
}
