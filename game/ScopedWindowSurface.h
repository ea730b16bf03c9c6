#pragma once

#include <functional>
#include <utility>

class WindowSurface;

// The view window's drawing surface for one drawing pass, released when the
// handle goes out of scope (for a window that needs no release, nothing is done).
class [[nodiscard]] ScopedWindowSurface {
 public:
  explicit ScopedWindowSurface(WindowSurface& surface, std::function<void()> release = {})
      : surface_(&surface), release_(std::move(release)) {}
  ~ScopedWindowSurface() {
    if (release_) release_();
  }
  ScopedWindowSurface(ScopedWindowSurface&& other) noexcept
      : surface_(other.surface_), release_(std::exchange(other.release_, nullptr)) {}
  ScopedWindowSurface(const ScopedWindowSurface&) = delete;
  ScopedWindowSurface& operator=(const ScopedWindowSurface&) = delete;
  ScopedWindowSurface& operator=(ScopedWindowSurface&&) = delete;

  [[nodiscard]] WindowSurface& Get() const { return *surface_; }

 private:
  WindowSurface* surface_;
  std::function<void()> release_;
};
