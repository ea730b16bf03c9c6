#include "app/DirectPresenter.h"

#include <QEvent>
#include <QGuiApplication>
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

bool AllowedHere() {
  const char* value = std::getenv("VORDEX_X11_PRESENT");
  if (value != nullptr && std::strcmp(value, "0") == 0) return false;
  return QGuiApplication::platformName() == QLatin1String("xcb") &&
         qGuiApp->nativeInterface<QNativeInterface::QX11Application>() != nullptr;
}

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
    : view_(view), surface_(surface), refreshStore_(std::move(refreshStore)), allowed_(AllowedHere()) {}

DirectPresenter::~DirectPresenter() = default;

bool DirectPresenter::Present(const Damage& damage) {
  X11Presenter* presenter = PresenterNow();
  if (presenter == nullptr) return false;
  const PixelRect view{0, 0, view_.width(), view_.height()};
  std::vector<PixelRect> rects;
  for (const PixelRect& rect : damage.Rects()) {
    const PixelRect within = Intersected(rect, view);
    if (within.width > 0) rects.push_back(within);
  }
  const Surface& pixels = surface_.Pixels();
  if (!presenter->Lent(pixels))
    static_cast<void>(surface_.MoveInto(presenter->SharedStore(pixels.Width(), pixels.Height())));
  const QPoint offset = view_.mapTo(view_.window(), QPoint());
  presenter->Put(surface_.Pixels(), rects, offset.x(), offset.y());
  storeBehind_ = true;
  return true;
}

void DirectPresenter::AwaitPut() {
  if (presenter_) presenter_->AwaitSharedPut();
}

X11Presenter* DirectPresenter::PresenterNow() {
  if (!allowed_ || !view_.isVisible() || !view_.updatesEnabled() || !view_.window()->testAttribute(Qt::WA_Mapped) ||
      view_.devicePixelRatio() != 1) {
    return nullptr;
  }
  const auto window = static_cast<uint32_t>(view_.window()->winId());
  if (presenter_ && presenter_->Window() == window) return presenter_.get();
  presenter_ =
      X11Presenter::Create(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection(), window);
  if (!presenter_) {
    allowed_ = false;
    return nullptr;
  }
  view_.window()->windowHandle()->installEventFilter(this);
  return presenter_.get();
}

bool DirectPresenter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Expose && storeBehind_) {
    storeBehind_ = false;
    refreshStore_();
  }
  return QObject::eventFilter(watched, event);
}
