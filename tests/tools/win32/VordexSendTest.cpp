// vordex-send.exe under Wine against mailslots this test opens, as a game
// opens them: every event form in order, the second player, standard input,
// wrong arguments and a missing game, each with its exit status.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "remote/KeyChannel.h"
#include "testing/ChannelTestSupport.h"
#include "testing/RunProgram.h"

namespace {

[[nodiscard]] std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

[[nodiscard]] ProgramRun Send(const std::string& arguments, const std::string& input = {}) {
  return RunProgram(VORDEX_SEND_PATH, Words(arguments), input);
}

// A game's channel as player 1 under a name of this test's own; vordex-send
// finds it through the same environment variable.
class VordexSendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string base = UniqueChannelName("send") + "-";
    setenv(KeyChannel::kBaseNameVariable, base.c_str(), 1);
    channel_.Open();
    ASSERT_EQ(channel_.PlayerNumber(), 1);
  }
  void TearDown() override { unsetenv(KeyChannel::kBaseNameVariable); }

  std::vector<RemoteKeyMessage> Drain() {
    std::vector<RemoteKeyMessage> messages;
    while (const std::optional<RemoteKeyMessage> message = channel_.Poll()) messages.push_back(*message);
    return messages;
  }

  KeyChannel channel_;
};

const std::string kEvents =
    "down:left up:RIGHT press:p down:pause up:up down:down down:0x41 up:65 raw:1,2,3 raw:0x100,0X25,4294967295";

const std::vector<RemoteKeyMessage> kMessages = {
    {256, 0x25, 0}, {257, 0x27, 0}, {256, 0x50, 0}, {257, 0x50, 0}, {256, 0x13, 0},          {257, 0x26, 0},
    {256, 0x28, 0}, {256, 0x41, 0}, {257, 0x41, 0}, {1, 2, 3},      {256, 0x25, 0xFFFFFFFF},
};

TEST_F(VordexSendTest, SendsEveryEventFormInOrder) {
  const ProgramRun run = Send(kEvents);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  EXPECT_EQ(Drain(), kMessages);
}

TEST_F(VordexSendTest, ReadsEventsOnePerLineFromStandardInput) {
  std::string lines;
  for (const std::string& event : Words(kEvents)) lines += "  " + event + " \r\n\n";
  const ProgramRun run = Send("", lines);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Drain(), kMessages);
}

TEST_F(VordexSendTest, ReachesTheSecondPlayer) {
  KeyChannel second;
  second.Open();
  ASSERT_EQ(second.PlayerNumber(), 2);
  EXPECT_EQ(Send("--player 2 press:left").status, 0);
  EXPECT_EQ(Drain(), std::vector<RemoteKeyMessage>{});
  EXPECT_EQ(second.Poll(), (RemoteKeyMessage{256, 0x25, 0}));
  EXPECT_EQ(second.Poll(), (RemoteKeyMessage{257, 0x25, 0}));
}

TEST_F(VordexSendTest, WrongArgumentsSendNothingAndSayWhy) {
  struct Case {
    std::string arguments;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"bogus", "cannot read the event 'bogus'"},
      {"down:0x1FFFFFFFF", "cannot read the event"},
      {"raw:1,2", "cannot read the event"},
      {"press:left oops", "cannot read the event 'oops'"},
      // Told as typed: the arguments come from the UTF-16 command line.
      {"press:\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xB2\xD0\xBE",
       "cannot read the event 'press:\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xB2\xD0\xBE'"},
      {"--player 3 press:left", "--player must be 1 or 2"},
      {"--delay soon press:left", "--delay wants milliseconds"},
      {"--frobnicate", "frobnicate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const ProgramRun run = Send(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    // getopt's messages too name the program, not the path it was run by.
    EXPECT_EQ(run.err.rfind("vordex-send: ", 0), 0u) << run.err;
  }
  EXPECT_EQ(Drain(), std::vector<RemoteKeyMessage>{});
}

TEST_F(VordexSendTest, SaysSoWhenNoGameHoldsThePlayersChannel) {
  const ProgramRun run = Send("--player 2 press:left");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no running game holds the channel of player 2"), std::string::npos) << run.err;
}

}  // namespace
