#include "platform/MessageChannel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "testing/ChannelTestSupport.h"

namespace {

// Runs body in a forked child and returns the child's exit status.
template <typename Body>
int InChild(Body body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MessageChannelTest : public ::testing::Test {
 protected:
  // Reads one message; its length and its first byte.
  struct Received {
    std::size_t length;
    uint8_t first;
  };
  std::optional<Received> ReadOne(MessageChannel& channel) {
    std::array<std::byte, 16> buffer{};
    const std::optional<std::size_t> length = channel.Read(buffer);
    if (!length) return std::nullopt;
    return Received{*length, static_cast<uint8_t>(buffer[0])};
  }

  std::string name_ = UniqueChannelName("mc");
};

TEST_F(MessageChannelTest, ANameCanBeHeldOnlyOnceAndIsFreedWithItsHolder) {
  {
    std::optional<MessageChannel> first = MessageChannel::Open(name_);
    ASSERT_TRUE(first);
    EXPECT_FALSE(MessageChannel::Open(name_));
  }
  EXPECT_TRUE(MessageChannel::Open(name_));
}

TEST_F(MessageChannelTest, ANameHeldByAnotherProcessIsFreedWhenItExits) {
  int ready[2];
  int release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  const pid_t child = fork();
  if (child == 0) {
    std::optional<MessageChannel> held = MessageChannel::Open(name_);
    const char opened = held ? 'y' : 'n';
    static_cast<void>(!write(ready[1], &opened, 1));
    char ignored = 0;
    static_cast<void>(!read(release[0], &ignored, 1));
    _exit(0);  // the channel is not closed by the child: the name must go with the process
  }
  char opened = 0;
  ASSERT_EQ(read(ready[0], &opened, 1), 1);
  ASSERT_EQ(opened, 'y');
  EXPECT_FALSE(MessageChannel::Open(name_));
  static_cast<void>(!write(release[1], "x", 1));
  waitpid(child, nullptr, 0);
  EXPECT_TRUE(MessageChannel::Open(name_));
  for (const int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
}

TEST_F(MessageChannelTest, BadNamesAreRefused) {
  EXPECT_FALSE(MessageChannel::Open(""));
  EXPECT_FALSE(MessageChannel::Open(std::string(200, 'x')));
  EXPECT_EQ(SendMessage(std::string(200, 'x'), Bytes(12, 0)), SendResult::Failed);
}

TEST_F(MessageChannelTest, MessagesArriveWholeAndInOrderAndLongOnesAreDroppedWhole) {
  std::optional<MessageChannel> channel = MessageChannel::Open(name_);
  ASSERT_TRUE(channel);
  EXPECT_FALSE(ReadOne(*channel));
  // The buffer holds 16 bytes: the 100-byte message reports its whole length
  // and leaves nothing behind for the next read.
  const std::vector<std::vector<std::byte>> sent = {Bytes(12, 1), Bytes(0, 0), Bytes(100, 3), Bytes(4, 4),
                                                    Bytes(16, 5)};
  for (const auto& message : sent) ASSERT_EQ(SendMessage(name_, message), SendResult::Sent);
  for (const auto& message : sent) {
    const std::optional<Received> received = ReadOne(*channel);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->length, message.size());
    if (!message.empty()) {
      EXPECT_EQ(received->first, static_cast<uint8_t>(message[0]));
    }
  }
  EXPECT_FALSE(ReadOne(*channel));
}

TEST_F(MessageChannelTest, SendingReportsAMissingReceiverAndAFullQueue) {
  EXPECT_EQ(SendMessage(name_, Bytes(12, 0)), SendResult::NoReceiver);
  std::optional<MessageChannel> channel = MessageChannel::Open(name_);
  ASSERT_TRUE(channel);
  int queued = 0;
  SendResult result = SendResult::Sent;
  while (queued < 100'000 && (result = SendMessage(name_, Bytes(12, 0))) == SendResult::Sent) ++queued;
  EXPECT_EQ(result, SendResult::WouldBlock);
  EXPECT_GT(queued, 0);
  ASSERT_TRUE(ReadOne(*channel));
  EXPECT_EQ(SendMessage(name_, Bytes(12, 0)), SendResult::Sent);
}

// The second wall: a socket that another user can reach (here made so on
// purpose, in a directory anyone may enter) still gives them nothing.
TEST_F(MessageChannelTest, DatagramsFromAnotherUserAreDroppedUnread) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to send as another user";
  std::optional<MessageChannel> channel = MessageChannel::Open(name_);
  ASSERT_TRUE(channel);
  ASSERT_EQ(chmod(name_.c_str(), 0666), 0);
  // Exit status 0 only when every datagram reached the socket, so the test means something.
  const auto sendAsNobody = [&](int count) {
    return InChild([&] {
      if (setgid(65534) != 0 || setuid(65534) != 0) return 2;
      for (int i = 0; i < count; ++i) {
        if (SendMessage(name_, Bytes(12, 0xEE)) != SendResult::Sent) return 1;
      }
      return 0;
    });
  };
  ASSERT_EQ(sendAsNobody(5), 0);
  EXPECT_FALSE(ReadOne(*channel));

  ASSERT_EQ(sendAsNobody(3), 0);
  ASSERT_EQ(SendMessage(name_, Bytes(12, 0x11)), SendResult::Sent);
  // The foreign datagrams ahead of ours are passed over within the same read.
  const std::optional<Received> received = ReadOne(*channel);
  ASSERT_TRUE(received);
  EXPECT_EQ(received->first, 0x11);
  EXPECT_FALSE(ReadOne(*channel));
}

}  // namespace
