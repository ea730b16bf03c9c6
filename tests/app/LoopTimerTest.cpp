#include "app/LoopTimer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Runs the thread's event loop for a while.
void RunLoop(std::chrono::milliseconds time) {
  QEventLoop loop;
  QTimer::singleShot(time, &loop, &QEventLoop::quit);
  loop.exec();
}

// A timer started at the test's beginning, with the times of its expiries
// since then; skips the test where the loop is not GLib's.
class LoopTimerTest : public testing::Test {
 protected:
  void Start(std::chrono::milliseconds period, const std::function<void()>& alsoOnExpiry = {}) {
    clock_.start();
    timer_ = LoopTimer::Start(period, [this, alsoOnExpiry] {
      expiries_.push_back(clock_.nsecsElapsed() / 1'000'000);
      if (alsoOnExpiry) alsoOnExpiry();
    });
    if (!timer_) GTEST_SKIP() << "the event loop is not GLib's";
  }

  QElapsedTimer clock_;
  std::unique_ptr<LoopTimer> timer_;
  std::vector<qint64> expiries_;  // ms since Start
};

TEST_F(LoopTimerTest, ALateExpiryIsNotMadeUpFor) {
  bool first = true;
  Start(10ms, [&] {
    if (std::exchange(first, false)) std::this_thread::sleep_for(55ms);
  });
  RunLoop(200ms);
  // Due at 10 ms and handled until 65: the one due at 20 comes at once, as
  // a Qt timer's does, and the next a period after it, not the four missed.
  ASSERT_GE(expiries_.size(), 3u);
  EXPECT_GE(expiries_[1] - expiries_[0], 55);
  EXPECT_GE(expiries_[2] - expiries_[1], 9);
}

TEST_F(LoopTimerTest, DoesNotExpireAgainWhileItsCallbackRunsALoop) {
  int inside = 0;
  int overlapping = 0;
  Start(5ms, [&] {
    if (inside > 0) ++overlapping;
    ++inside;
    if (expiries_.size() == 1) RunLoop(40ms);
    --inside;
  });
  RunLoop(150ms);
  EXPECT_EQ(overlapping, 0);
  EXPECT_GE(expiries_.size(), 3u) << "it goes on after the callback's loop";
}

TEST_F(LoopTimerTest, TellsTheTimeToTheNextExpiry) {
  Start(200ms);
  EXPECT_GT(timer_->Remaining(), 100ms);
  EXPECT_LE(timer_->Remaining(), 200ms);
  std::this_thread::sleep_for(210ms);
  EXPECT_EQ(timer_->Remaining(), 0ms) << "due, not yet handled";
}

TEST(LoopTimerOrder, OfTwoDueTogetherTheOneStartedFirstExpiresFirstAlsoAfterARestart) {
  std::vector<char> order;
  auto first = LoopTimer::Start(20ms, [&] { order.push_back('1'); });
  auto second = LoopTimer::Start(20ms, [&] { order.push_back('2'); });
  if (!first || !second) GTEST_SKIP() << "the event loop is not GLib's";
  // Restarted the other way round, the first is due a little after the second.
  second->Restart(20ms);
  first->Restart(20ms);
  std::this_thread::sleep_for(30ms);  // both due before the loop looks
  RunLoop(5ms);
  EXPECT_EQ(std::string(order.begin(), order.end()), "12");
}

TEST_F(LoopTimerTest, MayBeDestroyedByItsOwnCallback) {
  Start(5ms, [&] { timer_.reset(); });
  RunLoop(40ms);
  EXPECT_EQ(expiries_.size(), 1u);
}

}  // namespace
