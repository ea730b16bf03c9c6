/*
 * Checks how KeyChannel names itself, which player number it takes and what it polls, by sending
 * to a name from NameFor and reading back through an open channel. The fixture puts a unique base
 * name in an environment variable before each test body, so receiver and sender meet under the
 * same private name. A poll yields at most one record, and nullopt when it has none to give.
 */
#include "remote/KeyChannel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/ChannelDirectory.h"
#include "platform/MessageChannel.h"
#include "remote/KeyRecordCodec.h"
#include "testing/ChannelTestSupport.h"

namespace {

// Points the channel names at a base of this test's own.
class KeyChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = UniqueChannelName("key") + "-";
    setenv(KeyChannel::kBaseNameVariable, base_.c_str(), 1);
  }
  void TearDown() override { unsetenv(KeyChannel::kBaseNameVariable); }

  std::string base_;
};

TEST_F(KeyChannelTest, TheRealNamesAreServerGameAndTheDigitInTheChannelDirectory) {
  unsetenv(KeyChannel::kBaseNameVariable);
  const std::string directory = ChannelDirectory::Find().path;
  ASSERT_FALSE(directory.empty()) << KeyChannel::NameError();
  EXPECT_EQ(KeyChannel::NameFor(1).value(), directory + "/ServerGame1");
  EXPECT_EQ(KeyChannel::NameFor(2).value(), directory + "/ServerGame2");
  // A base with a slash could lead out of the directory: the real name stands.
  setenv(KeyChannel::kBaseNameVariable, "../elsewhere-", 1);
  EXPECT_EQ(KeyChannel::NameFor(1).value(), directory + "/ServerGame1");
}

TEST_F(KeyChannelTest, OpeningGivesPlayerOneThenTwoThenNone) {
  KeyChannel first;
  KeyChannel second;
  KeyChannel third;
  // Zero means that no name is held: it is the number before Open, and still the number after an
  // Open that found both names taken.
  EXPECT_EQ(first.PlayerNumber(), 0);
  first.Open();
  second.Open();
  third.Open();
  EXPECT_EQ(first.PlayerNumber(), 1);
  EXPECT_EQ(second.PlayerNumber(), 2);
  EXPECT_EQ(third.PlayerNumber(), 0);
  EXPECT_EQ(third.Poll(), std::nullopt);

  // Both receivers are open here, so the empty poll on the first shows that the two names have
  // separate queues.
  ASSERT_EQ(SendMessage(KeyChannel::NameFor(2).value(), EncodeKeyRecord({256, 0x25, 0})), SendResult::Sent);
  EXPECT_EQ(first.Poll(), std::nullopt);
  EXPECT_EQ(second.Poll(), (RemoteKeyMessage{256, 0x25, 0}));
}

TEST_F(KeyChannelTest, WordsAreLittleEndian) {
  KeyChannel channel;
  channel.Open();
  // Taken four bytes at a time: 00 01 00 00 is 0x100, or 256; 25 00 00 00 is 0x25; 78 56 34 12 is
  // 0x12345678.
  const std::vector<uint8_t> wire = {0x00, 0x01, 0x00, 0x00, 0x25, 0x00, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12};
  std::vector<std::byte> bytes;
  for (const uint8_t b : wire) bytes.push_back(static_cast<std::byte>(b));
  ASSERT_EQ(SendMessage(KeyChannel::NameFor(1).value(), bytes), SendResult::Sent);
  EXPECT_EQ(channel.Poll(), (RemoteKeyMessage{256, 0x25, 0x12345678}));
  EXPECT_EQ(channel.Poll(), std::nullopt);
}

TEST_F(KeyChannelTest, AMessageOfAnyOtherLengthIsConsumedAndIgnored) {
  KeyChannel channel;
  channel.Open();
  for (const std::size_t length : {0u, 4u, 11u, 13u, 100u, 65000u}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(SendMessage(KeyChannel::NameFor(1).value(), Bytes(length, 0x01)), SendResult::Sent);
    ASSERT_EQ(SendMessage(KeyChannel::NameFor(1).value(), EncodeKeyRecord({257, 0x27, 9})), SendResult::Sent);
    // An empty result does not prove an empty queue: this poll is spent on the odd-sized message,
    // and the record behind it waits for the next one.
    EXPECT_EQ(channel.Poll(), std::nullopt);
    EXPECT_EQ(channel.Poll(), (RemoteKeyMessage{257, 0x27, 9}));
  }
}

TEST_F(KeyChannelTest, OrderIsKeptWhenASenderOutrunsThePolls) {
  KeyChannel channel;
  channel.Open();
  constexpr uint32_t kCount = 1000;
  std::vector<uint32_t> taken;
  // Each iteration is one tick: the sender sends as much as the queue takes,
  // then the tick polls once.
  uint32_t next = 0;
  while (taken.size() < kCount) {
    // KeyData carries the sequence number. It advances only on Sent, so a refused record is tried
    // again after a poll has made room, and no number is skipped.
    while (next < kCount &&
           SendMessage(KeyChannel::NameFor(1).value(), EncodeKeyRecord({256, 0x25, next})) == SendResult::Sent) {
      ++next;
    }
    const std::optional<RemoteKeyMessage> message = channel.Poll();
    ASSERT_TRUE(message) << "after " << taken.size();
    taken.push_back(message->KeyData);
  }
  EXPECT_EQ(channel.Poll(), std::nullopt);
  for (uint32_t i = 0; i < kCount; ++i) ASSERT_EQ(taken[i], i);
}

}  // namespace
