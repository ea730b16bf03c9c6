#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "remote/KeyChannel.h"
#include "testing/ChannelTestSupport.h"

namespace {

struct SendRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

// Starts vordex-send with the arguments (already shell-quoted where needed) and
// the given standard input; the caller collects it with Finish.
class SendProcess {
 public:
  SendProcess(const std::string& arguments, const std::string& input) {
    std::string command;
    if (!input.empty()) command = "printf '%s' '" + input + "' | ";
    command += std::string("'") + VORDEX_SEND_PATH + "' " + arguments + " 2>&1";
    if (input.empty()) command += " </dev/null";
    pipe_ = popen(command.c_str(), "r");
  }
  SendRun Finish() {
    SendRun run;
    char chunk[256];
    std::size_t got = 0;
    while (pipe_ != nullptr && (got = std::fread(chunk, 1, sizeof(chunk), pipe_)) > 0) {
      run.output.append(chunk, got);
    }
    const int status = pipe_ != nullptr ? pclose(pipe_) : -1;
    pipe_ = nullptr;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  ~SendProcess() {
    if (pipe_ != nullptr) pclose(pipe_);
  }

 private:
  FILE* pipe_ = nullptr;
};

SendRun RunSend(const std::string& arguments, const std::string& input = "") {
  return SendProcess(arguments, input).Finish();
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
    "down:left up:RIGHT press:p down:pause up:up down:down down:0x41 up:65 "
    "raw:1,2,3 raw:0x100,0X25,4294967295";

const std::vector<RemoteKeyMessage> kMessages = {
    {256, 0x25, 0}, {257, 0x27, 0}, {256, 0x50, 0}, {257, 0x50, 0}, {256, 0x13, 0},          {257, 0x26, 0},
    {256, 0x28, 0}, {256, 0x41, 0}, {257, 0x41, 0}, {1, 2, 3},      {256, 0x25, 0xFFFFFFFF},
};

TEST_F(VordexSendTest, SendsEveryEventFormInOrder) {
  const SendRun run = RunSend(kEvents);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(Drain(), kMessages);
}

TEST_F(VordexSendTest, ReadsEventsOnePerLineFromStandardInput) {
  std::string lines;
  for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
    end = kEvents.find(' ', start);
    lines += "  " + kEvents.substr(start, end - start) + " \n\n";
  }
  const SendRun run = RunSend("", lines);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(Drain(), kMessages);
}

TEST_F(VordexSendTest, ReachesTheSecondPlayer) {
  KeyChannel second;
  second.Open();
  ASSERT_EQ(second.PlayerNumber(), 2);
  EXPECT_EQ(RunSend("--player 2 press:left").status, 0);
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
      {"down:", "cannot read the event 'down:'"},
      {"down:lefty", "cannot read the event"},
      {"hold:left", "cannot read the event"},
      {"down:0x1FFFFFFFF", "cannot read the event"},
      {"down:-1", "cannot read the event"},
      {"raw:1,2", "cannot read the event"},
      {"raw:1,2,3,4", "cannot read the event"},
      {"raw:,,", "cannot read the event"},
      {"press:left oops", "cannot read the event 'oops'"},
      {"--player 3 press:left", "--player must be 1 or 2"},
      {"--delay", "option '--delay' requires an argument"},
      {"--delay soon press:left", "--delay wants milliseconds"},
      {"--frobnicate", "unrecognized option '--frobnicate'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const SendRun run = RunSend(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  EXPECT_EQ(Drain(), std::vector<RemoteKeyMessage>{});
}

TEST_F(VordexSendTest, ABadLineOnStandardInputStopsThereAfterTheLinesBefore) {
  const SendRun run = RunSend("", "press:up\nnonsense\npress:down\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find("'nonsense'"), std::string::npos) << run.output;
  EXPECT_EQ(Drain(), (std::vector<RemoteKeyMessage>{{256, 0x26, 0}, {257, 0x26, 0}}));
}

TEST_F(VordexSendTest, SaysSoWhenNoGameHoldsThePlayersChannel) {
  const SendRun run = RunSend("--player 2 press:left");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("no running game holds the channel of player 2"), std::string::npos) << run.output;
}

TEST_F(VordexSendTest, WaitsWhileTheQueueIsFullAndLosesNothing) {
  constexpr uint32_t kCount = 60;
  std::string events;
  for (uint32_t i = 0; i < kCount; ++i) events += " raw:0,0," + std::to_string(i);
  SendProcess sender(events, "");
  // A slow game: one poll every 2 ms, far slower than the sender.
  std::vector<uint32_t> taken;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (taken.size() < kCount && std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<RemoteKeyMessage> message = channel_.Poll()) taken.push_back(message->KeyData);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const SendRun run = sender.Finish();
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(taken.size(), kCount);
  for (uint32_t i = 0; i < kCount; ++i) EXPECT_EQ(taken[i], i);
}

TEST_F(VordexSendTest, GivesUpWithAnErrorNamingTheFirstEventNotSent) {
  std::string events;
  for (int i = 0; i < 200; ++i) events += " raw:0,0," + std::to_string(i);
  const SendRun run = RunSend("--timeout 100" + events);
  EXPECT_EQ(run.status, 1);
  const std::vector<RemoteKeyMessage> queued = Drain();
  ASSERT_FALSE(queued.empty());
  for (std::size_t i = 0; i < queued.size(); ++i) EXPECT_EQ(queued[i].KeyData, i);
  const std::string unsent = "'raw:0,0," + std::to_string(queued.size()) + "' and what follows were not sent";
  EXPECT_NE(run.output.find(unsent), std::string::npos) << run.output;
}

// One gap between the two events, none inside a press: a delay that held the
// key down would turn one step into several.
TEST_F(VordexSendTest, WaitsTheDelayBetweenEventsButNotInsideAPress) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunSend("--delay 1000 press:left press:right").status, 0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
  EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
  EXPECT_EQ(Drain(), (std::vector<RemoteKeyMessage>{{256, 0x25, 0}, {257, 0x25, 0}, {256, 0x27, 0}, {257, 0x27, 0}}));
}

TEST(VordexSendHelp, ExplainsEveryEventAndOption) {
  const SendRun run = RunSend("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"down:KEY", "up:KEY", "press:KEY", "raw:MESSAGE,KEYCODE,DATA", "--player", "--delay",
                           "--timeout", "standard input", "left, right, up, down, pause, p", "0x",
                           "$XDG_RUNTIME_DIR/vordex/ServerGameN", "/tmp/vordex-UID/ServerGameN"}) {
    EXPECT_NE(run.output.find(text), std::string::npos) << text;
  }
}

}  // namespace
