/*
 * Gathers timing figures in memory and rewrites one small text file with them. Ticks drive it: a
 * tick files the gap since the one before, unless a sleep fell in between, and writes when a
 * second has passed or a burst is waiting. A sleep only updates the figures, while the first
 * painted frame is written at once.
 */
#include "app/TickLog.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {

constexpr int64_t kWriteEvery = 1'000'000'000;  // nanoseconds

int64_t RealtimeNs() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
}

}  // namespace

std::unique_ptr<TickLog> TickLog::FromEnvironment() {
  const char* path = std::getenv("VORDEX_TICK_LOG");
  if (path == nullptr || *path == '\0') return nullptr;
  return std::make_unique<TickLog>(path);
}

TickLog::TickLog(std::string path) : path_(std::move(path)) {}

TickLog::~TickLog() { Write(RealtimeNs()); }

void TickLog::OnTimer1() {
  ++timer1_;
  const int64_t now = RealtimeNs();
  if (tickStart_ != 0 && !sleptSinceTick_) {
    // Nanoseconds become microseconds, then a bucket: a gap of 55,000,000 ns is 55,000 us and
    // lands in bucket 220. From 999,750 us on, gaps share bucket 3999.
    const auto bucket = static_cast<size_t>((now - tickStart_) / 1000 / kGapBucketUs);
    ++gaps_[std::min(bucket, kGapBuckets - 1)];
  }
  tickStart_ = now;
  sleptSinceTick_ = false;
  // A burst is written at the next tick, out of the animation's time.
  if (now - lastWrite_ < kWriteEvery && !burstUnwritten_) return;
  lastWrite_ = now;
  burstUnwritten_ = false;
  Write(now);
}

void TickLog::OnSleep(int milliseconds) {
  sleptSinceTick_ = true;
  if (milliseconds != 1) return;
  if (burstTick_ != timer1_) {
    burstTick_ = timer1_;
    burstFrames_ = 0;
  }
  ++burstFrames_;
  // Taken anew from the tick's start after each frame, so the last frame's value covers the whole
  // burst.
  burstNs_ = RealtimeNs() - tickStart_;
  burstUnwritten_ = true;
}

void TickLog::OnFramePainted() {
  if (firstFrame_ != 0) return;
  firstFrame_ = RealtimeNs();
  Write(firstFrame_);
}

void TickLog::Write(int64_t now) const {
  // Written beside the file and renamed over it, so a reader does not meet a file still being
  // written.
  const std::string temporary = path_ + ".new";
  std::FILE* file = std::fopen(temporary.c_str(), "w");
  if (file == nullptr) return;
  std::fprintf(file, "timer1 %lld\nnow_ns %lld\nfirst_frame_ns %lld\nburst_frames %lld\nburst_ns %lld\n",
               static_cast<long long>(timer1_), static_cast<long long>(now), static_cast<long long>(firstFrame_),
               static_cast<long long>(burstFrames_), static_cast<long long>(burstNs_));
  std::fputs("gaps_us ", file);
  const char* separator = "";
  for (size_t bucket = 0; bucket < gaps_.size(); ++bucket) {
    if (gaps_[bucket] == 0) continue;
    std::fprintf(file, "%s%zu:%lld", separator, bucket, static_cast<long long>(gaps_[bucket]));
    separator = ",";
  }
  std::fputs("\n", file);
  std::fclose(file);
  std::rename(temporary.c_str(), path_.c_str());
}
