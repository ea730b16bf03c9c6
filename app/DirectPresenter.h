#pragma once

#include <QObject>
#include <QPoint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Damage.h"

class QWidget;
class WindowSurface;
class X11Presenter;

// Puts the view's damage straight into its top-level X window, bypassing the
// toolkit's backing store, where that shows the same pixels: the platform is
// xcb, the screen is not scaled, the window is mapped and its visual takes the
// surface's pixels as they are. Elsewhere (Wayland, offscreen, a scaled
// screen, a hidden window) the view goes the toolkit's way.
//
// The backing store then lags behind what the window shows. Before the window
// system shows the store again (an expose, which the toolkit serves from the
// store without a paint), refreshStore brings it up to date, so no old frame
// is ever shown. VORDEX_X11_PRESENT=0 in the environment turns the direct put off.
//
// What a put needs of the window and does not change from frame to frame (the
// scale, the X window, where the view sits in it) is taken once, and again
// only after an event that can change it: a show or hide, a move or resize, a
// new parent, window id or screen, an expose.
class DirectPresenter final : public QObject {
 public:
  DirectPresenter(QWidget& view, WindowSurface& surface, std::function<void()> refreshStore);
  ~DirectPresenter() override;
  DirectPresenter(const DirectPresenter&) = delete;
  DirectPresenter& operator=(const DirectPresenter&) = delete;

  // Puts the damage within the view; false when it must go the toolkit's way.
  // Where it can, the surface's pixels move into a segment shared with the X
  // server, which reads a large change straight from there.
  [[nodiscard]] bool Present(const Damage& damage);
  // Returns once the server has read the last put from the surface's pixels:
  // before anything writes to them.
  void AwaitPut();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] X11Presenter* PresenterNow();
  // Takes the window's scale, id and the view's place in it.
  void Recheck();
  // Follows the events that can change what Recheck took.
  void Watch();
  void Forget() { known_ = false; }

  QWidget& view_;
  WindowSurface& surface_;
  std::function<void()> refreshStore_;
  std::unique_ptr<X11Presenter> presenter_;
  bool allowed_;
  bool storeBehind_ = false;
  bool known_ = false;            // what Recheck took still holds
  bool usable_ = false;           // and the put can go straight to the window
  QPoint offset_;                 // the view's top left in its window
  std::vector<PixelRect> rects_;  // the frame's damage within the view
};
