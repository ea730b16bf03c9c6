#pragma once

#include <functional>

#include "platform/WindowSurface.h"

class QImage;

// The game view's drawing surface. Show hands the damage to the view, which
// puts just that region on the window at once: straight into its X window
// where it can, otherwise into the window's backing store and out to the
// window system, or by a repaint of the region where the window cannot take it so.
class ViewSurface final : public WindowSurface {
 public:
  // show puts the damage on the window; beforeWrite returns once the window
  // system has read what was put from the pixels themselves.
  ViewSurface(std::function<void(const Damage&)> show, std::function<void()> beforeWrite);

  // Grows the store to at least width x height; the pixels are kept only when it stays.
  void EnsureSize(int width, int height);
  // A QImage over the pixels themselves (no copy), valid until the next EnsureSize.
  [[nodiscard]] QImage Image() const;

 protected:
  void Show(const Damage& damage) override;
  void BeforeWrite() override;

 private:
  std::function<void(const Damage&)> show_;
  std::function<void()> beforeWrite_;
};
