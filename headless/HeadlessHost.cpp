#include "headless/HeadlessHost.h"

#include <algorithm>
#include <utility>

#include "game/GameSession.h"

namespace {

// The first expiry strictly after now.
[[nodiscard]] uint64_t NextExpiryAfter(uint64_t now, uint64_t period) { return (now / period + 1) * period; }

}  // namespace

HeadlessHost::HeadlessHost(Options options)
    : options_(std::move(options)), name_(*this, options_.name), ownWindow_(options_.presented) {
  options_.period = std::max(options_.period, 1);
  if (options_.window != nullptr) window_ = options_.window;
  game_ = HostGame({*this, *this, *this, *this, *this, name_}, Parts());
  if (options_.drawing && options_.pixels) window_->Resize(GameSession::kPixelWidth, GameSession::kPixelHeight);
  nextTimer1_ = static_cast<uint64_t>(options_.period);
  nextTimer2_ = static_cast<uint64_t>(kCountPeriod);
  // The view's window is created, then the application shows the frame: a paint each.
  game_->Started(options_.period);
  for (int i = 0; i < 2; ++i) {
    Note("repaint erase");
    game_->Paint();
  }
}

HeadlessHost::~HeadlessHost() = default;

HostParts HeadlessHost::Parts() {
  HostParts parts;
  parts.seed = options_.seed;
  parts.drawing = !options_.drawing ? HostParts::Drawing::None
                  : options_.pixels ? HostParts::Drawing::Pixels
                                    : HostParts::Drawing::DrawsOnly;
  parts.surface = window_;
  parts.text = options_.text;
  parts.pictures = options_.pictures;
  parts.makeDrawing = options_.makeDrawing;
  parts.records = options_.records;
  parts.layer = options_.layer;
  return parts;
}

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
  game_->Tick(id);
  return id;
}

void HeadlessHost::QueueKeyRecord(const RemoteKeyMessage& record) { keys_.push_back(record); }

void HeadlessHost::Note(std::string entry) {
  if (options_.log) log_.push_back(std::move(entry));
}

void HeadlessHost::Repaint(bool erase) {
  Note(erase ? "repaint erase" : "repaint");
  game_->Paint();
}

void HeadlessHost::PresentingSurface::Show(const Damage& /*damage*/) {
  if (presented_) presented_(Pixels());
}

ScopedWindowSurface HeadlessHost::AcquireWindowSurface() {
  Note("acquire");
  return ScopedWindowSurface(*window_, [this] { Note("release"); });
}

int HeadlessHost::ClientHeight() const { return fitted_ ? game_->Glass().PixelHeight() : options_.clientHeight; }

void HeadlessHost::SetTitle(const std::string& title) { title_ = title; }

void HeadlessHost::PlaySound(const char* file) { Note(std::string("sound ") + file); }

void HeadlessHost::Sleep(int milliseconds) {
  Note("sleep " + std::to_string(milliseconds));
  now_ += static_cast<uint64_t>(std::max(milliseconds, 0));
}

uint32_t HeadlessHost::TickCount() const { return static_cast<uint32_t>(now_); }

HeadlessHost::NameAnswer::NameAnswer(HeadlessHost& host, const std::string& name)
    : host_(host), name_(name.substr(0, static_cast<std::size_t>(kNameBoxLength))) {}

std::string HeadlessHost::NameAnswer::AskName() {
  host_.KeepPromptOpen();
  return name_;
}

bool HeadlessHost::NameAnswer::AskLeave() {
  host_.KeepPromptOpen();
  return true;
}

// A timer that fell due during the block before the prompt (the game over's
// wait) is delivered as the prompt opens, as at the end of any block.
void HeadlessHost::KeepPromptOpen() {
  if (options_.promptOpen <= 0) return;
  const uint64_t closes = now_ + static_cast<uint64_t>(options_.promptOpen);
  while (std::min(nextTimer1_, nextTimer2_) <= closes) DeliverNextTimer();
  now_ = std::max(now_, closes);  // a tick in there may have slept past it
}

void HeadlessHost::OfferRecord() {
  Note("offer");
  game_->OfferRecord();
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
