/*
 * Runs a periodic callback from a GLib source that has a ready time and no polling of its own.
 * Start makes the timer only on a GLib event loop, Restart sets the period and the first due time,
 * and GLib then calls Dispatch, which leads to Expire. Expire sets the next due time before it
 * runs the callback.
 */
#include "app/LoopTimer.h"

#include <glib.h>

#include <QAbstractEventDispatcher>
#include <algorithm>
#include <utility>

struct LoopTimer::Source {
  // Has to stay the first member: GLib allocates the whole struct and returns a pointer to this
  // part, which is cast back. No constructor runs, so the members must be plain data.
  GSource source;
  LoopTimer* timer;

  static gboolean Dispatch(GSource* source, GSourceFunc /*callback*/, gpointer /*data*/) {
    reinterpret_cast<Source*>(source)->timer->Expire();
    return G_SOURCE_CONTINUE;
  }
};

std::unique_ptr<LoopTimer> LoopTimer::Start(std::chrono::milliseconds period, std::function<void()> expired) {
  const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (dispatcher == nullptr || !dispatcher->inherits("QEventDispatcherGlib")) return nullptr;
  return std::unique_ptr<LoopTimer>(new LoopTimer(period, std::move(expired)));
}

LoopTimer::LoopTimer(std::chrono::milliseconds period, std::function<void()> expired) : expired_(std::move(expired)) {
  // GLib keeps the pointer to this table, so it has to outlive every source. Without prepare and
  // check functions the ready time alone decides.
  static GSourceFuncs functions{nullptr, nullptr, &Source::Dispatch, nullptr, nullptr, nullptr};
  source_ = reinterpret_cast<Source*>(g_source_new(&functions, sizeof(Source)));
  source_->timer = this;
  // Qt's own timers and posted events wait at the default priority too.
  g_source_set_priority(&source_->source, G_PRIORITY_DEFAULT);
  Restart(period);
  // Qt's loop on the main thread runs GLib's default context.
  GMainContext* context = g_main_context_get_thread_default();
  g_source_attach(&source_->source, context != nullptr ? context : g_main_context_default());
}

void LoopTimer::Restart(std::chrono::milliseconds period) {
  // A negative period becomes 0. Milliseconds widen to microseconds here, so 5 ms is stored as
  // 5000.
  period_ = std::max(period, std::chrono::milliseconds(0));
  due_ = g_get_monotonic_time() + period_.count();
  g_source_set_ready_time(&source_->source, due_);
}

LoopTimer::~LoopTimer() {
  // Destroying detaches the source from its context; the unref then gives up the reference held
  // since g_source_new.
  g_source_destroy(&source_->source);
  g_source_unref(&source_->source);
}

std::chrono::milliseconds LoopTimer::Remaining() const {
  const int64_t left = due_ - g_get_monotonic_time();
  // Rounded up, so zero means due: with 200 microseconds left, 1199 / 1000 gives 1.
  return std::chrono::milliseconds(std::max<int64_t>(0, (left + 999) / 1000));
}

void LoopTimer::Expire() {
  const int64_t now = g_get_monotonic_time();
  due_ += period_.count();
  // With a period of 5000 and a due time of 100000, waking at 103000 keeps the next one at 105000,
  // whereas waking at 112000 moves it to 117000 and skips the missed ones.
  if (due_ < now) due_ = now + period_.count();
  g_source_set_ready_time(&source_->source, due_);
  const std::function<void()> expired = expired_;  // outlives this timer
  // No member may be touched after this call.
  expired();
}
