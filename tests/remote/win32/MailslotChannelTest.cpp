// The key channel over real mailslots, beside the cases both systems share
// (KeyChannelTest.cpp): the names of the rules, a plain Win32 sender, and polls
// that take only whole 12-byte records and drop every other message whole, in
// order, without ever waiting.
#include <gtest/gtest.h>
#include <windows.h>
// winuser.h names SendMessageW so; the channel's send is meant here.
#undef SendMessage

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/MessageChannel.h"
#include "platform/win32/UniqueHandle.h"
#include "remote/KeyChannel.h"
#include "remote/KeyRecordCodec.h"
#include "testing/ChannelTestSupport.h"

namespace {

// Points the channel names at a base of this test's own.
class MailslotChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base_ = UniqueChannelName("key") + "-";
    setenv(KeyChannel::kBaseNameVariable, base_.c_str(), 1);
  }
  void TearDown() override { unsetenv(KeyChannel::kBaseNameVariable); }

  std::string base_;
};

TEST_F(MailslotChannelTest, TheRealNamesAreTheLocalMailslotsServerGame) {
  unsetenv(KeyChannel::kBaseNameVariable);
  EXPECT_EQ(KeyChannel::NameFor(1), "\\\\.\\mailslot\\ServerGame1");
  EXPECT_EQ(KeyChannel::NameFor(2), "\\\\.\\mailslot\\ServerGame2");
  setenv(KeyChannel::kBaseNameVariable, base_.c_str(), 1);
  EXPECT_EQ(KeyChannel::NameFor(1), "\\\\.\\mailslot\\" + base_ + "1");
}

// A sender written for the rules alone: it opens the mailslot by its name with
// CreateFileW and writes each record in one WriteFile, as any program may.
TEST_F(MailslotChannelTest, APlainWin32SenderReachesTheGame) {
  KeyChannel channel;
  channel.Open();
  ASSERT_EQ(channel.PlayerNumber(), 1);
  const std::string narrow = *KeyChannel::NameFor(1);
  const std::wstring name(narrow.begin(), narrow.end());
  const UniqueHandle mailslot(CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(mailslot.Valid());
  const uint32_t records[2][3] = {{256, 0x28, 7}, {257, 0x28, 7}};
  for (const auto& record : records) {
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(mailslot.Get(), record, sizeof record, &written, nullptr));
    ASSERT_EQ(written, 12u);
  }
  EXPECT_EQ(channel.Poll(), (RemoteKeyMessage{256, 0x28, 7}));
  EXPECT_EQ(channel.Poll(), (RemoteKeyMessage{257, 0x28, 7}));
  EXPECT_FALSE(channel.Poll());
}

// Senders at once, as several vordex-send runs or a sender beside them: each
// waits its turn, none fails, and every record arrives. A sender that holds
// the mailslot open without sharing its writes is waited out as a full queue is.
TEST_F(MailslotChannelTest, SendersAtOnceAllReachTheGame) {
  KeyChannel channel;
  channel.Open();
  ASSERT_EQ(channel.PlayerNumber(), 1);
  const std::string name = *KeyChannel::NameFor(1);
  constexpr uint32_t kSenders = 6;
  constexpr uint32_t kEach = 40;
  std::atomic<int> failed = 0;
  std::vector<std::thread> senders;
  for (uint32_t sender = 0; sender < kSenders; ++sender) {
    senders.emplace_back([&, sender] {
      for (uint32_t i = 0; i < kEach; ++i) {
        SendResult result = SendResult::WouldBlock;
        while ((result = SendMessage(name, EncodeKeyRecord({256, sender, i}))) == SendResult::WouldBlock) {
          std::this_thread::yield();
        }
        if (result != SendResult::Sent) ++failed;
      }
    });
  }
  std::vector<uint32_t> next(kSenders, 0);
  uint32_t taken = 0;
  const DWORD deadline = GetTickCount() + 20000;
  while (taken < kSenders * kEach && failed == 0 && GetTickCount() < deadline) {
    if (const std::optional<RemoteKeyMessage> record = channel.Poll()) {
      ASSERT_LT(record->KeyCode, kSenders);
      EXPECT_EQ(record->KeyData, next[record->KeyCode]++) << "each sender's records in its order";
      ++taken;
    }
  }
  for (std::thread& sender : senders) sender.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(taken, kSenders * kEach);

  const std::wstring wide(name.begin(), name.end());
  const UniqueHandle holder(CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(holder.Valid());
  const SendResult beside = SendMessage(name, EncodeKeyRecord({256, 0x25, 0}));
  EXPECT_TRUE(beside == SendResult::Sent || beside == SendResult::WouldBlock);
}

TEST_F(MailslotChannelTest, ANameIsFreeAgainWhenItsHolderGoes) {
  {
    std::optional<MessageChannel> held = MessageChannel::Open(*KeyChannel::NameFor(1));
    ASSERT_TRUE(held);
    EXPECT_FALSE(MessageChannel::Open(*KeyChannel::NameFor(1)));
  }
  EXPECT_TRUE(MessageChannel::Open(*KeyChannel::NameFor(1)));
  EXPECT_EQ(SendMessage(*KeyChannel::NameFor(1), Bytes(12, 0)), SendResult::NoReceiver);
}

// Every message of another length is read and dropped whole: the records
// behind it come out in order, one per poll, and a poll of an empty channel
// returns at once with nothing.
TEST_F(MailslotChannelTest, OnlyWholeRecordsAreTakenOthersDroppedWhole) {
  KeyChannel channel;
  channel.Open();
  ASSERT_EQ(channel.PlayerNumber(), 1);
  EXPECT_FALSE(channel.Poll());
  const std::vector<std::size_t> lengths = {0, 1, 4, 11, 13, 24, 424, 4096, 65536};
  std::vector<RemoteKeyMessage> sent;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    ASSERT_EQ(SendMessage(*KeyChannel::NameFor(1), Bytes(lengths[i], 0x01)), SendResult::Sent) << lengths[i];
    const RemoteKeyMessage record{257, 0x27, static_cast<uint32_t>(i)};
    ASSERT_EQ(SendMessage(*KeyChannel::NameFor(1), EncodeKeyRecord(record)), SendResult::Sent);
    sent.push_back(record);
  }
  std::vector<RemoteKeyMessage> taken;
  for (int poll = 0; poll < 2 * static_cast<int>(lengths.size()); ++poll) {
    const std::optional<RemoteKeyMessage> record = channel.Poll();
    EXPECT_EQ(record.has_value(), poll % 2 == 1) << "poll " << poll;
    if (record) taken.push_back(*record);
  }
  EXPECT_EQ(taken, sent);
  EXPECT_FALSE(channel.Poll());
}

// The message channel itself tells a longer message's whole length and hands
// over only what fits.
TEST_F(MailslotChannelTest, AReadTellsTheWholeLengthOfALongerMessage) {
  std::optional<MessageChannel> channel = MessageChannel::Open(*KeyChannel::NameFor(1));
  ASSERT_TRUE(channel);
  std::vector<std::byte> message = Bytes(100, 0x00);
  for (std::size_t i = 0; i < message.size(); ++i) message[i] = static_cast<std::byte>(i);
  ASSERT_EQ(SendMessage(*KeyChannel::NameFor(1), message), SendResult::Sent);
  std::vector<std::byte> buffer(12);
  EXPECT_EQ(channel->Read(buffer), 100u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), message.begin()));
  EXPECT_FALSE(channel->Read(buffer));
}

TEST_F(MailslotChannelTest, BadNamesAndMessagesAreRefused) {
  EXPECT_FALSE(MessageChannel::Open(""));
  EXPECT_FALSE(MessageChannel::Open("\\\\.\\mailslot\\" + std::string(400, 'x')));
  EXPECT_EQ(SendMessage("", Bytes(12, 0)), SendResult::Failed);
  std::optional<MessageChannel> channel = MessageChannel::Open(*KeyChannel::NameFor(1));
  ASSERT_TRUE(channel);
  // Longer than the mailslot takes: the sender is told, the channel sees nothing.
  EXPECT_EQ(SendMessage(*KeyChannel::NameFor(1), Bytes(65537, 0)), SendResult::Failed);
  std::vector<std::byte> buffer(12);
  EXPECT_FALSE(channel->Read(buffer));
}

}  // namespace
