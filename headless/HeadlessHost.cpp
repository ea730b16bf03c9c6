#include "headless/HeadlessHost.h"

#include <algorithm>
#include <utility>

#include "game/FigureTable.h"
#include "game/Random.h"
#include "game/TimerPeriod.h"
#include "records/RecordPrompts.h"
#include "records/Records.h"
#include "render/GlassPainter.h"
#include "render/PictureSource.h"
#include "render/PixelFreePainter.h"
#include "render/ViewPaint.h"
#include "replay/GameLayer.h"

namespace {

// A search that never finds a picture.
class NoPictureSource final : public PictureSource {
 public:
  bool Next(Surface& /*store*/) override { return false; }
};

[[nodiscard]] PictureSource& NoPictures() {
  static NoPictureSource none;
  return none;
}

// The first expiry strictly after now.
[[nodiscard]] uint64_t NextExpiryAfter(uint64_t now, uint64_t period) { return (now / period + 1) * period; }

}  // namespace

// The view's construction in its order, from a clean process-wide state so that
// every run from the same options is the same.
HeadlessHost::HeadlessHost(Options options)
    : options_(std::move(options)),
      layer_(options_.layer != nullptr ? *options_.layer : GameLayer::PassThrough()),
      name_(options_.name),
      ownWindow_(options_.presented) {
  options_.period = std::max(options_.period, 1);
  PictureSource& pictures = layer_.WrapPictures(options_.pictures != nullptr ? *options_.pictures : NoPictures());
  prompts_ = &layer_.WrapPrompts(name_);
  ResetFigureTable();
  Random::Seed(Random::kInitialState);
  if (options_.records) records_ = std::make_unique<CRecords>();
  if (options_.window != nullptr) window_ = options_.window;
  GlassDrawingFactory painter;
  if (options_.drawing) {
    if (options_.makeDrawing) {
      painter = options_.makeDrawing;
    } else {
      painter = options_.pixels ? MakeGlassPainter(Text(), pictures) : MakePixelFreePainter(pictures);
    }
  }
  session_ = std::make_unique<GameSession>(painter, options_.seed, layer_.WrapHost(*this));
  layer_.Seeded(options_.seed);
  input_ = &layer_.WrapInput(GetGame());
  if (options_.drawing && options_.pixels) window_->Resize(GameSession::kPixelWidth, GameSession::kPixelHeight);
  nextTimer1_ = static_cast<uint64_t>(options_.period);
  nextTimer2_ = static_cast<uint64_t>(kCountPeriod);
  // The view's window is created, then the application shows the frame: a paint each.
  layer_.Started({options_.allLevel, options_.levelNumber, options_.period, options_.clientHeight, PlayerNumber()});
  for (int i = 0; i < 2; ++i) {
    Note("repaint erase");
    Paint();
  }
}

HeadlessHost::~HeadlessHost() { layer_.Ended(GetGame(), Glass()); }

void HeadlessHost::RunUntilTimer1(int64_t count) {
  while (timer1Delivered_ < count) DeliverNextTimer();
}

// The clock first moves to the earlier expiry (timer 1 at a tie); when the clock
// is already past it, the timer fell due during a block and is delivered now.
int HeadlessHost::DeliverNextTimer() {
  const int id = nextTimer1_ <= nextTimer2_ ? 1 : 2;
  uint64_t& next = id == 1 ? nextTimer1_ : nextTimer2_;
  now_ = std::max(now_, next);
  next = NextExpiryAfter(now_, id == 1 ? static_cast<uint64_t>(options_.period) : static_cast<uint64_t>(kCountPeriod));
  if (id == 1) ++timer1Delivered_;
  input_->Tick(id);
  return id;
}

void HeadlessHost::QueueKeyRecord(const RemoteKeyMessage& record) { keys_.push_back(record); }

void HeadlessHost::Note(std::string entry) {
  if (options_.log) log_.push_back(std::move(entry));
}

TextPainter& HeadlessHost::Text() { return options_.text != nullptr ? *options_.text : nullText_; }

void HeadlessHost::Repaint(bool erase) {
  Note(erase ? "repaint erase" : "repaint");
  Paint();
}

void HeadlessHost::Paint() {
  const auto paint = [this] {
    ++paints_;
    if (!options_.drawing) return;
    if (options_.pixels) {
      PaintGameView(Glass(), *window_, GetGame().State().Paused != 0, Text());
    } else {
      Glass().DrawAll();
    }
  };
  layer_.Paint(paint);
}

void HeadlessHost::PresentingSurface::Show(const Damage& /*damage*/) {
  if (presented_) presented_(Pixels());
}

ScopedWindowSurface HeadlessHost::AcquireWindowSurface() {
  Note("acquire");
  return ScopedWindowSurface(*window_, [this] { Note("release"); });
}

int HeadlessHost::ClientHeight() const { return fitted_ ? session_->Glass().PixelHeight() : options_.clientHeight; }

void HeadlessHost::SetTitle(const std::string& title) { title_ = title; }

void HeadlessHost::PlaySound(const char* file) { Note(std::string("sound ") + file); }

void HeadlessHost::Sleep(int milliseconds) {
  Note("sleep " + std::to_string(milliseconds));
  now_ += static_cast<uint64_t>(std::max(milliseconds, 0));
}

uint32_t HeadlessHost::TickCount() const { return static_cast<uint32_t>(now_); }

HeadlessHost::NameAnswer::NameAnswer(const std::string& name)
    : name_(name.substr(0, static_cast<std::size_t>(kNameBoxLength))) {}

void HeadlessHost::OfferRecord() {
  Note("offer");
  if (records_) ::OfferRecord(Glass(), *records_, *prompts_);
}

void HeadlessHost::FitFrameToGlass() {
  Note("fit");
  fitted_ = true;
}

int HeadlessHost::AllLevel() const { return options_.allLevel; }

int HeadlessHost::LevelNumber() const { return options_.levelNumber; }

std::optional<RemoteKeyMessage> HeadlessHost::ReadKeyRecord() {
  if (options_.keySource) return options_.keySource();
  if (keys_.empty()) return std::nullopt;
  const RemoteKeyMessage record = keys_.front();
  keys_.pop_front();
  return record;
}

int HeadlessHost::PlayerNumber() const { return 1; }
