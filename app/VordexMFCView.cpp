#include "app/VordexMFCView.h"

#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "app/DirectPresenter.h"
#include "app/KeyRouter.h"
#include "app/LoopTimer.h"
#include "app/TickLog.h"
#include "app/VordexMFCDoc.h"
#include "game/GameSession.h"
#include "game/TimerPeriod.h"
#include "platform/SoundPlayer.h"
#include "remote/KeyChannel.h"
#include "render/PictureSource.h"

namespace {

// The key channel of this process: opened once, never closed.
KeyChannel& Channel() {
  static KeyChannel channel;
  return channel;
}

// The status line's words in the player's language: the rules' own (the
// defaults of StatusLabels) without a translation.
StatusLabels TranslatedStatusLabels() {
  const auto word = [](const QString& text) { return text.toStdString(); };
  return {word(QCoreApplication::translate("GlassPainter", "ОЧКИ")),
          word(QCoreApplication::translate("GlassPainter", "ЛИНИЙ")),
          word(QCoreApplication::translate("GlassPainter", "УРОВЕНЬ")),
          word(QCoreApplication::translate("GlassPainter", "ВРЕМЯ"))};
}

// The damage's rectangles are banded as a region's are: top down, left to
// right, apart, one height per band.
QRegion RegionOf(const Damage& damage) {
  std::vector<QRect> rects;
  for (const PixelRect& rect : damage.Rects()) rects.emplace_back(rect.x, rect.y, rect.width, rect.height);
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

uint32_t Milliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

}  // namespace

CVordexMFCView::CVordexMFCView(QWidget* frame, GameLayer* layer)
    : QWidget(frame),
      dialogs_(frame),
      surface_([this](const Damage& damage) { ShowDamage(damage); },
               [this] {
                 if (direct_) direct_->AwaitPut();
               }) {
  HostParts parts;
  parts.seed = Milliseconds();
  parts.surface = &surface_;
  parts.text = &text_;
  parts.pictures = &PictureSource::Shared();
  parts.labels = TranslatedStatusLabels();
  parts.layer = layer;
  game_ = HostGame({*this, *this, *this, *this, *this, dialogs_}, std::move(parts));
  keys_ = std::make_unique<KeyRouter>(*this, *game_);
  tickLog_ = TickLog::FromEnvironment();
  direct_ = std::make_unique<DirectPresenter>(*this, surface_, [this] { RefreshStore(); });
  // The view paints every pixel itself: nothing is erased before it paints.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
}

CVordexMFCView::~CVordexMFCView() = default;

void CVordexMFCView::OnCreate(CVordexMFCDoc& document) {
  document_ = &document;
  StartTimer1(kStartPeriod);
  // After timer 1, so that of the two due together timer 1 comes first.
  loopTimer2_ = LoopTimer::Start(std::chrono::milliseconds(kCountPeriod), [this] { game_->Tick(2); });
  if (!loopTimer2_) timer2_ = startTimer(kCountPeriod, Qt::PreciseTimer);
  Channel().Open();
  WatchChannel();
  game_->Started(timer1Period_);
  if (Channel().PlayerNumber() == 0) {
    // The text as a literal here, so that it is found for translation.
    static_assert(std::string_view(kChannelErrorText) == "ERROR - Create mail slot for two player");
    QMessageBox::warning(nullptr, QString::fromUtf8(kChannelErrorCaption),
                         QCoreApplication::translate("KeyChannel", "ERROR - Create mail slot for two player"),
                         QMessageBox::Ok);
  }
  Repaint(true);
}

void CVordexMFCView::OnInitialUpdate() {
  RunInitialUpdateStep(settings_);
  game_->SettingsShown();
}

void CVordexMFCView::StartTimer1(int milliseconds) {
  timer1Period_ = milliseconds;
  if (loopTimer1_) {
    loopTimer1_->Restart(std::chrono::milliseconds(milliseconds));
    return;
  }
  if (timer1_ != 0) killTimer(timer1_);
  timer1_ = 0;
  loopTimer1_ = LoopTimer::Start(std::chrono::milliseconds(milliseconds), [this] { OnTimer1(); });
  if (!loopTimer1_) timer1_ = startTimer(milliseconds, Qt::PreciseTimer);
}

void CVordexMFCView::OnTimer1() {
  inTimer1_ = true;
  DeliverTimer1();
  inTimer1_ = false;
}

void CVordexMFCView::timerEvent(QTimerEvent* event) {
  if (timer1_ != 0 && event->timerId() == timer1_) {
    OnTimer1();
  } else if (event->timerId() == timer1StandIn_) {
    if (!standInAligned_) {
      killTimer(timer1StandIn_);
      timer1StandIn_ = startTimer(timer1Period_, Qt::PreciseTimer);
      standInAligned_ = true;
    }
    DeliverTimer1();
  } else if (timer2_ != 0 && event->timerId() == timer2_) {
    game_->Tick(2);
  } else {
    QWidget::timerEvent(event);
  }
}

void CVordexMFCView::DeliverTimer1() {
  if (tickLog_) tickLog_->OnTimer1();
  ReadPads();
  game_->Tick(1);
}

// Its first expiry is timer 1's next one (at once when timer 1 fell due during
// the game over's wait), and it goes on from there at timer 1's period.
void CVordexMFCView::StartTimer1StandIn() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  int due = 0;
  if (loopTimer1_) {
    due = static_cast<int>(loopTimer1_->Remaining().count());
  } else if (dispatcher != nullptr) {
    due = std::max(dispatcher->remainingTime(timer1_), 0);
  }
  timer1StandIn_ = startTimer(due, Qt::PreciseTimer);
  standInAligned_ = false;
}

void CVordexMFCView::StopTimer1StandIn() {
  if (timer1StandIn_ != 0) killTimer(timer1StandIn_);
  timer1StandIn_ = 0;
}

void CVordexMFCView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    game_->Fitted();
    FitFrameToGlass();
  } else if (event->button() == Qt::RightButton) {
    settings_.exec();
    game_->SettingsShown();
    StartTimer1(TimerPeriodFor(settingsValues_.LevelNumber));
    game_->PeriodChanged(timer1Period_);
  }
  QWidget::mousePressEvent(event);
}

// A paint made while the surface holds its presents shows what a present asks
// for. Any other is the window system's (an expose, a resize, the first show):
// it composes a frame, then shows all the area it covers.
void CVordexMFCView::paintEvent(QPaintEvent* event) {
  const bool composes = !surface_.Held();
  if (composes) {
    const WindowSurface::PresentHold hold = surface_.HoldPresents();
    PaintFrame();
  }
  QPainter painter(this);
  const QImage image = surface_.Image();
  for (const QRect& rect : event->region()) {
    painter.drawImage(rect.topLeft(), image, rect);
    if (composes) surface_.Shown({rect.x(), rect.y(), rect.width(), rect.height()});
  }
  if (isVisible()) FrameShown(event->region());
}

void CVordexMFCView::ReadPads() {
  if (!frameShown_) return;
  const auto now =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  if (!padPolls_.Due(now.count(), timer1Period_, pads_.AnyOpen())) return;
  for (const PadKey& key : pads_.Poll()) keys_->PadKey(key.key, key.down);
}

void CVordexMFCView::FrameShown(const QRegion& region) {
  frameShown_ = true;
  if (tickLog_) tickLog_->OnFramePainted();
  if (shownListener_) shownListener_(region);
}

void CVordexMFCView::PaintFrame() {
  if (document_ != nullptr) document_->SetReferences(Records(), Glass());
  FitSurfaceToGlass();
  game_->Paint();
}

void CVordexMFCView::ShowDamage(const Damage& damage) {
  if (direct_->Present(damage)) {
    FrameShown(shownListener_ ? RegionOf(damage) & rect() : QRegion());
    return;
  }
  const QRegion region = RegionOf(damage);
  if (!PresentToBackingStore(region & rect())) repaint(region);
}

// The frames put straight on the window since the store last had one: all of
// the surface within the view goes into the store, not flushed (the window
// shows it already).
void CVordexMFCView::RefreshStore() {
  QBackingStore* store = backingStore();
  if (store == nullptr) return;
  const QPoint offset = mapTo(window(), QPoint());
  const QRect pixels(offset, QSize(surface_.Pixels().Width(), surface_.Pixels().Height()));
  const QRegion target = QRegion(rect().translated(offset) & pixels) & QRect(QPoint(), store->size());
  if (target.isEmpty()) return;
  store->beginPaint(target);
  CopyToStore(*store->paintDevice(), target, offset);
  store->endPaint();
}

// A present of the rules' frame goes into the window's backing store and out
// to the window system as just its region, without a paint event: the pixels
// are all composed already. The store keeps every frame, so an expose that Qt
// serves from the store shows the current one. False when the window cannot
// take it now (not shown, no store yet, a scaled screen); a repaint does then.
bool CVordexMFCView::PresentToBackingStore(const QRegion& region) {
  QBackingStore* store = backingStore();
  QWindow* handle = window()->windowHandle();
  if (!PaintsNow() || store == nullptr || handle == nullptr || devicePixelRatio() != 1) return false;
  const QPoint offset = mapTo(window(), QPoint());
  const QRegion target = region.translated(offset) & QRect(QPoint(), store->size());
  if (target.isEmpty()) return true;
  store->beginPaint(target);
  CopyToStore(*store->paintDevice(), target, offset);
  store->endPaint();
  store->flush(target, handle);
  FrameShown(target.translated(-offset));
  return true;
}

void CVordexMFCView::CopyToStore(QPaintDevice& device, const QRegion& target, QPoint offset) const {
  const QImage pixels = surface_.Image();
  auto* image = dynamic_cast<QImage*>(&device);
  const bool rows = image != nullptr && image->depth() == 32 &&
                    (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32 ||
                     image->format() == QImage::Format_ARGB32_Premultiplied);
  if (!rows) {
    QPainter painter(&device);
    for (const QRect& rect : target) painter.drawImage(rect.topLeft(), pixels, rect.translated(-offset));
    return;
  }
  // Every pixel is opaque (0xFFRRGGBB), which all three formats read alike.
  for (const QRect& rect : target) {
    const size_t bytes = static_cast<size_t>(rect.width()) * 4;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
      const uchar* from = pixels.constScanLine(y - offset.y()) + static_cast<size_t>(rect.left() - offset.x()) * 4;
      std::memcpy(image->scanLine(y) + static_cast<size_t>(rect.left()) * 4, from, bytes);
    }
  }
}

// The rules' repaint is one paint: composed here and presented as the damage
// only, when Qt paints at once. A hidden window paints nothing, and one not
// mapped yet keeps the request for its first paint, which composes then.
void CVordexMFCView::Repaint(bool) {
  if (PaintsNow()) {
    PaintFrame();
  } else {
    repaint();
  }
}

bool CVordexMFCView::PaintsNow() const {
  return isVisible() && updatesEnabled() && window()->testAttribute(Qt::WA_Mapped);
}

// The burst and the game over's frame draw through it: the burst's frames
// change most of what they send, so the surface takes them without comparing.
ScopedWindowSurface CVordexMFCView::AcquireWindowSurface() {
  FitSurfaceToGlass();
  surface_.SetComparing(false);
  return ScopedWindowSurface(surface_, [this] { surface_.SetComparing(true); });
}

void CVordexMFCView::FitSurfaceToGlass() {
  // Never smaller than the glass at its usual cell size.
  surface_.EnsureSize(std::max(GameSession::kPixelWidth, Glass().PixelWidth()),
                      std::max(GameSession::kPixelHeight, Glass().PixelHeight()));
}

int CVordexMFCView::ClientHeight() const { return height(); }

// Every tick sets the same title: it is converted only when it differs from
// the last one, and set again when the document has taken another meanwhile.
void CVordexMFCView::SetTitle(const std::string& title) {
  if (document_ == nullptr) return;
  if (title != title_) {
    title_ = title;
    titleText_ = QString::fromStdString(title);
  }
  document_->SetTitle(titleText_);
}

void CVordexMFCView::PlaySound(const char* file) { PlaySoundAsync(file); }

void CVordexMFCView::Sleep(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  if (tickLog_) tickLog_->OnSleep(milliseconds);
}

uint32_t CVordexMFCView::TickCount() const { return Milliseconds(); }

void CVordexMFCView::OfferRecord() {
  const bool standIn = inTimer1_;
  if (standIn) StartTimer1StandIn();
  game_->OfferRecord();
  if (standIn) StopTimer1StandIn();
}

void CVordexMFCView::FitFrameToGlass() {
  QWidget* frame = window();
  if (frame == this) return;
  // The view fills the frame's client area, so the frame's client size stands
  // for the view's: the view itself follows only when the window system has
  // confirmed the frame's new size, and reading it meanwhile would count the
  // pending change as decoration.
  const QRect outer = frame->frameGeometry();
  const QSize client = frame->size();
  const int width = Glass().PixelWidth() + (outer.width() - client.width());
  const int height = Glass().PixelHeight() + (outer.height() - client.height());
  if (width == outer.width() && height == outer.height()) return;
  frame->resize(client.width() + width - outer.width(), client.height() + height - outer.height());
}

int CVordexMFCView::AllLevel() const { return settingsValues_.AllLevel; }

int CVordexMFCView::LevelNumber() const { return settingsValues_.LevelNumber; }

// The event loop tells when a message waits; until then a tick reads nothing.
// The watch rests from then until the tick has taken one message, so a
// message left for the tick does not wake the loop again and again.
void CVordexMFCView::WatchChannel() {
  if (Channel().FileDescriptor() < 0) return;
  channelWatch_ = std::make_unique<QSocketNotifier>(Channel().FileDescriptor(), QSocketNotifier::Read);
  QObject::connect(channelWatch_.get(), &QSocketNotifier::activated, this, [this] {
    channelWatch_->setEnabled(false);
    messageWaits_ = true;
  });
}

std::optional<RemoteKeyMessage> CVordexMFCView::ReadKeyRecord() {
  if (channelWatch_) {
    if (!messageWaits_) return std::nullopt;
    messageWaits_ = false;
    channelWatch_->setEnabled(true);
  }
  return Channel().Poll();
}

int CVordexMFCView::PlayerNumber() const { return Channel().PlayerNumber(); }
