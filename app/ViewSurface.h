#pragma once

#include <functional>

#include "platform/WindowSurface.h"

class QImage;

// The game view's drawing surface. Present() shows the pixels at once through
// the presenter the view gives (a synchronous repaint that only copies them).
class ViewSurface final : public WindowSurface {
 public:
  explicit ViewSurface(std::function<void()> presenter);

  void Present() override;
  // Grows the store to at least width x height; the pixels are kept only when it stays.
  void EnsureSize(int width, int height);
  // A QImage over the pixels themselves (no copy), valid until the next EnsureSize.
  [[nodiscard]] QImage Image() const;

 private:
  std::function<void()> presenter_;
};
