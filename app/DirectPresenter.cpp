/*
 * Sends each frame's damage to the X window through an X11Presenter, or returns false so that the
 * caller paints the usual way. What is known of the window is cached behind known_: the event
 * filter clears it, and the next Present takes it again by way of PresenterNow and Recheck. A
 * second flag, storeBehind_, is set by each put and makes the next expose refresh the backing
 * store. Callers have to run AwaitPut before they write to the surface again.
 */
#include "app/DirectPresenter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/WindowSurface.h"
#include "platform/X11Presenter.h"

namespace {

// Only the exact value "0" turns the put off; an unset variable or other text leaves it on. The
// native interface is tested here because Recheck uses it without a check.
bool AllowedHere() {
  const char* value = std::getenv("VORDEX_X11_PRESENT");
  if (value != nullptr && std::strcmp(value, "0") == 0) return false;
  return QGuiApplication::platformName() == QLatin1String("xcb") &&
         qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr;
}

// Right and bottom edges are exclusive, so rectangles that merely touch give an empty result: x 0
// with width 10 and x 10 with width 5 make left 10 and right 10.
PixelRect Intersected(PixelRect a, PixelRect b) {
  const int left = std::max(a.x, b.x);
  const int top = std::max(a.y, b.y);
  const int right = std::min(a.x + a.width, b.x + b.width);
  const int bottom = std::min(a.y + a.height, b.y + b.height);
  if (left >= right || top >= bottom) return {};
  return {left, top, right - left, bottom - top};
}

}  // namespace

DirectPresenter::DirectPresenter(QWidget& view, WindowSurface& surface, std::function<void()> refreshStore)
    : view_(view), surface_(surface), refreshStore_(std::move(refreshStore)), allowed_(AllowedHere()) {
  if (allowed_) view_.installEventFilter(this);
}

DirectPresenter::~DirectPresenter() = default;

bool DirectPresenter::Present(const Damage& damage) {
  X11Presenter* presenter = PresenterNow();
  if (presenter == nullptr) return false;
  const PixelRect view{0, 0, view_.width(), view_.height()};
  rects_.clear();
  for (const PixelRect& rect : damage.Rects()) {
    const PixelRect within = Intersected(rect, view);
    if (within.width > 0) rects_.push_back(within);
  }
  const Surface& pixels = surface_.Pixels();
  // Moving the pixels is needed only while they are not yet in the presenter's store. The result
  // is dropped because the put goes ahead either way, and Pixels() is asked again below since the
  // move may have changed it.
  if (!presenter->Lent(pixels))
    static_cast<void>(surface_.MoveInto(presenter->SharedStore(pixels.Width(), pixels.Height())));
  presenter->Put(surface_.Pixels(), rects_, offset_.x(), offset_.y());
  storeBehind_ = true;
  return true;
}

void DirectPresenter::AwaitPut() {
  if (presenter_) presenter_->AwaitSharedPut();
}

X11Presenter* DirectPresenter::PresenterNow() {
  // Asked on every frame and not cached with the rest.
  if (!allowed_ || !view_.isVisible() || !view_.updatesEnabled() || !view_.window()->testAttribute(Qt::WA_Mapped)) {
    return nullptr;
  }
  if (!known_) Recheck();
  return usable_ ? presenter_.get() : nullptr;
}

void DirectPresenter::Recheck() {
  // Set before the checks, so that a negative answer is remembered too and isn't worked out again
  // for every frame.
  known_ = true;
  usable_ = false;
  Watch();
  if (view_.devicePixelRatio() != 1) return;
  const auto window = static_cast<uint32_t>(view_.window()->winId());
  // The presenter is bound to one X window, so a new window id calls for a new presenter.
  if (!presenter_ || presenter_->Window() != window) {
    presenter_ =
        X11Presenter::Create(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(), window);
  }
  if (!presenter_) {
    // A presenter that cannot be made is not tried again for the life of this object.
    allowed_ = false;
    return;
  }
  offset_ = view_.mapTo(view_.window(), QPoint());
  usable_ = true;
}

// Moving an ancestor can shift the view within its window, so the whole chain of parents is
// followed, not just the view.
void DirectPresenter::Watch() {
  // Installing a filter again only moves it; a connection is made once.
  for (QWidget* widget = view_.parentWidget(); widget != nullptr; widget = widget->parentWidget()) {
    widget->installEventFilter(this);
  }
  if (QWindow* handle = view_.window()->windowHandle()) {
    handle->installEventFilter(this);
    connect(handle, &QWindow::screenChanged, this, &DirectPresenter::Forget, Qt::UniqueConnection);
  }
}

bool DirectPresenter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Expose:
      Forget();
      if (storeBehind_) {
        // Cleared before the callback, so an expose that arrives while it runs doesn't start a
        // second refresh.
        storeBehind_ = false;
        refreshStore_();
      }
      break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
    case QEvent::WinIdChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::PlatformSurface:
      Forget();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}
