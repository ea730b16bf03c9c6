// A flood of key records on the real channel while the game plays: the sender
// pushes 100,000 records as fast as the kernel's queue takes them, and the
// game, polling once per tick, takes them all, one per tick, in order.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <thread>

#include "game/Game.h"
#include "game/RemoteKeyMessage.h"
#include "headless/HeadlessHost.h"
#include "platform/MessageChannel.h"
#include "remote/KeyChannel.h"
#include "testing/TempDirTest.h"

namespace {

constexpr uint32_t kFlood = 100'000;

// Keys a player would send, the pause keys among them; the running number rides in KeyData.
constexpr std::array<std::array<uint32_t, 2>, 10> kEvents{{
    {kWmKeyDown, VirtualKey::Left},
    {kWmKeyUp, VirtualKey::Left},
    {kWmKeyDown, VirtualKey::Right},
    {kWmKeyUp, VirtualKey::Right},
    {kWmKeyDown, VirtualKey::Down},
    {kWmKeyDown, VirtualKey::Up},
    {kWmKeyDown, VirtualKey::Pause},
    {kWmKeyDown, VirtualKey::P},
    {0, 0},
    {kWmKeyUp, VirtualKey::Down},
}};

class ChannelFlood : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const std::string base = "vordex-flood-" + std::to_string(getpid()) + "-";
    setenv(KeyChannel::kBaseNameVariable, base.c_str(), 1);
  }
  void TearDown() override {
    unsetenv(KeyChannel::kBaseNameVariable);
    TempDirTest::TearDown();
  }
};

TEST_F(ChannelFlood, EveryRecordIsTakenOnePerTickInOrder) {
  KeyChannel channel;
  channel.Open();
  ASSERT_EQ(channel.PlayerNumber(), 1);

  std::atomic<bool> senderFailed{false};
  std::thread sender([&senderFailed] {
    const std::string name = KeyChannel::NameFor(1).value();
    for (uint32_t i = 0; i < kFlood; ++i) {
      const auto& event = kEvents[i % kEvents.size()];
      const RemoteKeyMessage record{event[0], event[1], i};
      SendResult result;
      while ((result = SendMessage(name, std::as_bytes(std::span(&record, 1)))) == SendResult::WouldBlock) {
        std::this_thread::yield();
      }
      if (result != SendResult::Sent) {
        senderFailed = true;
        return;
      }
    }
  });

  uint32_t taken = 0;
  bool inOrder = true;
  int64_t ticksWithMoreThanOne = 0;
  int64_t pollsThisTick = 0;
  HeadlessHost::Options options;
  options.drawing = false;
  options.name = "FLOOD";
  options.keySource = [&]() -> std::optional<RemoteKeyMessage> {
    if (++pollsThisTick > 1) ++ticksWithMoreThanOne;
    const std::optional<RemoteKeyMessage> record = channel.Poll();
    if (record) inOrder = inOrder && record->KeyData == taken++;
    return record;
  };
  HeadlessHost host(options);
  // Bounded: the game takes one record per tick at most, and none while a game over runs.
  for (int64_t tick = 1; taken < kFlood && !senderFailed && tick < 40 * int64_t{kFlood}; ++tick) {
    pollsThisTick = 0;
    const uint32_t before = taken;
    host.RunUntilTimer1(tick);
    // The virtual clock outruns the sender; on a busy machine an empty tick
    // gives it the processor instead of spinning through idle ticks.
    if (taken == before) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  sender.join();

  EXPECT_FALSE(senderFailed);
  EXPECT_EQ(taken, kFlood);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(ticksWithMoreThanOne, 0);
  EXPECT_GE(host.Timer1Delivered(), int64_t{kFlood});
  EXPECT_FALSE(channel.Poll().has_value());
  RecordProperty("GamesOver", host.GetGame().GamesOver());
}

}  // namespace
