// vordex-send against channels this test opens as a game opens them (sockets
// on Linux, mailslots under Wine): every event form in order, the second
// player, standard input, wrong arguments and a missing game, each with its
// exit status; on Linux also a full queue and the delay.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "remote/KeyChannel.h"
#include "testing/ChannelTestSupport.h"
#include "testing/RunProgram.h"

#ifndef _WIN32
#include <sys/wait.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <thread>
#endif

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
      {"down:", "cannot read the event 'down:'"},
      {"down:lefty", "cannot read the event"},
      {"hold:left", "cannot read the event"},
      {"down:0x1FFFFFFFF", "cannot read the event"},
      {"down:-1", "cannot read the event"},
      {"raw:1,2", "cannot read the event"},
      {"raw:1,2,3,4", "cannot read the event"},
      {"raw:,,", "cannot read the event"},
      {"press:left oops", "cannot read the event 'oops'"},
      // Told as typed: on Windows the arguments come from the UTF-16 command line.
      {"press:\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xB2\xD0\xBE",
       "cannot read the event 'press:\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xB2\xD0\xBE'"},
      {"--player 3 press:left", "--player must be 1 or 2"},
      {"--delay soon press:left", "--delay wants milliseconds"},
  // getopt's own messages, worded by each C runtime.
#ifdef _WIN32
      {"--frobnicate", "frobnicate"},
#else
      {"--delay", "option '--delay' requires an argument"},
      {"--frobnicate", "unrecognized option '--frobnicate'"},
#endif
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

TEST_F(VordexSendTest, ABadLineOnStandardInputStopsThereAfterTheLinesBefore) {
  const ProgramRun run = Send("", "press:up\nnonsense\npress:down\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("'nonsense'"), std::string::npos) << run.err;
  EXPECT_EQ(Drain(), (std::vector<RemoteKeyMessage>{{256, 0x26, 0}, {257, 0x26, 0}}));
}

TEST_F(VordexSendTest, SaysSoWhenNoGameHoldsThePlayersChannel) {
  const ProgramRun run = Send("--player 2 press:left");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no running game holds the channel of player 2"), std::string::npos) << run.err;
}

#ifndef _WIN32
// A socket's queue fills where a mailslot's never does.

// vordex-send started with the arguments and collected by Finish, so that the
// test can poll the channel meanwhile.
class SendProcess {
 public:
  explicit SendProcess(const std::string& arguments)
      : pipe_(popen((std::string("'") + VORDEX_SEND_PATH + "' " + arguments + " 2>&1 </dev/null").c_str(), "r")) {}
  ProgramRun Finish() {
    ProgramRun run;
    char chunk[256];
    std::size_t got = 0;
    while (pipe_ != nullptr && (got = std::fread(chunk, 1, sizeof(chunk), pipe_)) > 0) run.err.append(chunk, got);
    const int status = pipe_ != nullptr ? pclose(pipe_) : -1;
    pipe_ = nullptr;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
  ~SendProcess() {
    if (pipe_ != nullptr) pclose(pipe_);
  }
  SendProcess(const SendProcess&) = delete;
  SendProcess& operator=(const SendProcess&) = delete;

 private:
  FILE* pipe_ = nullptr;
};

TEST_F(VordexSendTest, WaitsWhileTheQueueIsFullAndLosesNothing) {
  constexpr uint32_t kCount = 60;
  std::string events;
  for (uint32_t i = 0; i < kCount; ++i) events += " raw:0,0," + std::to_string(i);
  SendProcess sender(events);
  // A slow game: one poll every 2 ms, far slower than the sender.
  std::vector<uint32_t> taken;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (taken.size() < kCount && std::chrono::steady_clock::now() < deadline) {
    if (const std::optional<RemoteKeyMessage> message = channel_.Poll()) taken.push_back(message->KeyData);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const ProgramRun run = sender.Finish();
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(taken.size(), kCount);
  for (uint32_t i = 0; i < kCount; ++i) EXPECT_EQ(taken[i], i);
}

TEST_F(VordexSendTest, GivesUpWithAnErrorNamingTheFirstEventNotSent) {
  std::string events;
  for (int i = 0; i < 200; ++i) events += " raw:0,0," + std::to_string(i);
  const ProgramRun run = Send("--timeout 100" + events);
  EXPECT_EQ(run.status, 1);
  const std::vector<RemoteKeyMessage> queued = Drain();
  ASSERT_FALSE(queued.empty());
  for (std::size_t i = 0; i < queued.size(); ++i) EXPECT_EQ(queued[i].KeyData, i);
  const std::string unsent = "'raw:0,0," + std::to_string(queued.size()) + "' and what follows were not sent";
  EXPECT_NE(run.err.find(unsent), std::string::npos) << run.err;
}

// One gap between the two events, none inside a press: a delay that held the
// key down would turn one step into several.
TEST_F(VordexSendTest, WaitsTheDelayBetweenEventsButNotInsideAPress) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Send("--delay 1000 press:left press:right").status, 0);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, std::chrono::milliseconds(1000));
  EXPECT_LT(elapsed, std::chrono::milliseconds(2000));
  EXPECT_EQ(Drain(), (std::vector<RemoteKeyMessage>{{256, 0x25, 0}, {257, 0x25, 0}, {256, 0x27, 0}, {257, 0x27, 0}}));
}

TEST(VordexSendHelp, ExplainsEveryEventAndOption) {
  const ProgramRun run = Send("--help");
  EXPECT_EQ(run.status, 0);
  for (const char* text : {"down:KEY", "up:KEY", "press:KEY", "raw:MESSAGE,KEYCODE,DATA", "--player", "--delay",
                           "--timeout", "standard input", "left, right, up, down, pause, p", "0x",
                           "$XDG_RUNTIME_DIR/vordex/ServerGameN", "/tmp/vordex-UID/ServerGameN"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text;
  }
}
#endif

}  // namespace
