#pragma once

#include <functional>

#include "platform/Damage.h"
#include "platform/Surface.h"

// The view window's drawing surface: what the window shows once it is
// presented, also while the tick blocks (the burst animation). Everything that
// reaches it is counted as damage: frames are copied onto it where they differ
// from it, texts are drawn straight onto it, a new store is all damage. A
// present hands the damage to Show and forgets it.
class WindowSurface {
 public:
  // While a hold lives, presents only gather damage; the next present without
  // one shows it all. A paint holds the presents made inside it, so that it
  // shows its finished picture once, and Show holds them while it runs.
  class [[nodiscard]] PresentHold {
   public:
    explicit PresentHold(WindowSurface& surface) : surface_(surface) { ++surface_.holds_; }
    ~PresentHold() { --surface_.holds_; }
    PresentHold(const PresentHold&) = delete;
    PresentHold& operator=(const PresentHold&) = delete;

   private:
    WindowSurface& surface_;
  };

  WindowSurface() = default;
  virtual ~WindowSurface() = default;
  WindowSurface(const WindowSurface&) = delete;
  WindowSurface& operator=(const WindowSurface&) = delete;

  [[nodiscard]] const Surface& Pixels() const { return pixels_; }
  // A new black store: all of it is damage, and every frame row is copied anew.
  void Resize(int width, int height);
  // The pixels move into store, of the same size (one the window system reads
  // straight from); false, and nothing changes, for another size.
  bool MoveInto(Surface store);

  // Copies the rows of rect from frame, each only from its first to its last
  // pixel that differs from what the surface holds; those spans are damage.
  // Without comparing, all of rect is copied and is damage: cheaper for frames
  // that change most of what they send (the burst's).
  void CopyChanged(const Surface& frame, PixelRect rect);
  void SetComparing(bool comparing) { comparing_ = comparing; }
  // Draws over the frame (texts written straight onto the window). draw
  // returns the rectangle it drew in: that is damage without a comparison, and
  // its rows wait in Overdrawn until a frame is copied onto them again.
  void Overdraw(const std::function<PixelRect(Surface&)>& draw);
  // The rectangles drawn over since the frame rows under them were last
  // copied; the caller copies them again. Forgotten here.
  [[nodiscard]] Damage TakeOverdrawn();

  [[nodiscard]] PresentHold HoldPresents() { return PresentHold(*this); }
  [[nodiscard]] bool Held() const { return holds_ > 0; }
  // Shows the damage gathered since the last present, unless held.
  void Present();
  // The window has shown rect by itself (a paint the window system asked for):
  // the damage that lies within it needs no present.
  void Shown(PixelRect rect) { damage_.RemoveWithin(rect); }
  [[nodiscard]] const Damage& Pending() const { return damage_; }

 protected:
  // Puts the damaged parts of the pixels on the screen at once. Presents made
  // meanwhile are held.
  virtual void Show(const Damage& /*damage*/) {}
  // Before anything writes to the pixels: a window system still reading what
  // was shown last gets to finish.
  virtual void BeforeWrite() {}

 private:
  Surface pixels_;
  Damage damage_;
  Damage shown_;  // what Show is showing
  Damage overdrawn_;
  int holds_ = 0;
  bool comparing_ = true;
};
