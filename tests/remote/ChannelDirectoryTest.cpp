// Where the key channel's names live, and that another user can do nothing
// with them: not bind the player's names, not send to them, not squat the
// directory before the player's first game.
#include "platform/ChannelDirectory.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/MessageChannel.h"
#include "remote/KeyChannel.h"
#include "remote/KeyRecordCodec.h"
#include "testing/ChannelTestSupport.h"
#include "testing/TempDirectory.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kStranger = 65534;

// The child's exit status: what body returns, 100 when it could not become the stranger.
int AsStranger(const std::function<int()>& body) {
  // The ids are changed in a child process, since a process that has given them up for good could
  // not go on with the tests as root.
  const pid_t child = fork();
  if (child == 0) {
    // Groups and gid go before the uid, because a process that is no longer root may not change
    // them. Setting the real, effective and saved ids alike leaves no way back to root.
    if (setgroups(0, nullptr) != 0 || setresgid(kStranger, kStranger, kStranger) != 0 ||
        setresuid(kStranger, kStranger, kStranger) != 0) {
      _exit(100);
    }
    // _exit skips the exit handlers and the flushing of buffers copied from the parent, which
    // would otherwise take effect twice.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Puts XDG_RUNTIME_DIR back as it was.
class RuntimeVariable {
 public:
  RuntimeVariable() {
    // Copied, because a later setenv may invalidate what getenv returned. saved_ stays without a
    // value if the variable is not set, which differs from set but empty.
    if (const char* value = std::getenv("XDG_RUNTIME_DIR")) saved_ = value;
  }
  ~RuntimeVariable() {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  RuntimeVariable(const RuntimeVariable&) = delete;
  RuntimeVariable& operator=(const RuntimeVariable&) = delete;

 private:
  std::optional<std::string> saved_;
};

struct PlaceCase {
  const char* label;
  std::function<void(const fs::path&)> make;  // what is at the path before
  const char* refusal;                        // part of the error, nullptr when usable
  bool needsRoot;
};

// googletest finds this by argument-dependent lookup and shows the label where it prints the
// parameter, instead of the struct's raw bytes.
void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.label; }

class ChannelPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(ChannelPlace, OnlyADirectoryOfTheUserAloneIsTaken) {
  const PlaceCase& c = GetParam();
  if (c.needsRoot && geteuid() != 0) GTEST_SKIP() << "needs root to make a directory of another user";
  TempDirectory dir;
  const fs::path place = dir.Path() / "vordex";
  c.make(place);
  const ChannelDirectory found = ChannelDirectory::Ensure(place);
  if (c.refusal == nullptr) {
    EXPECT_EQ(found.path, place.string()) << found.error;
    // lstat does not follow links, so the mode is that of the entry at place itself; the mask
    // leaves out the file type bits. In the Missing case this shows that Ensure made the directory
    // with mode 0700.
    struct stat info {};
    ASSERT_EQ(lstat(place.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0700u);
  } else {
    EXPECT_FALSE(found.Usable());
    EXPECT_NE(found.error.find(c.refusal), std::string::npos) << found.error;
    EXPECT_NE(found.error.find(place.string()), std::string::npos) << found.error;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChannelPlace,
    testing::Values(PlaceCase{"Missing", [](const fs::path&) {}, nullptr, false},
                    PlaceCase{"OwnPrivateDirectory",
                              [](const fs::path& p) { fs::create_directory(p), chmod(p.c_str(), 0700); }, nullptr,
                              false},
                    PlaceCase{"OpenToOthers",
                              [](const fs::path& p) { fs::create_directory(p), chmod(p.c_str(), 0755); },
                              "has mode 0755", false},
                    PlaceCase{"ALinkToAPrivateDirectory",
                              [](const fs::path& p) {
                                // The target would pass by itself, so the refusal is due to the
                                // link alone.
                                fs::create_directory(p.string() + "-real");
                                chmod((p.string() + "-real").c_str(), 0700);
                                fs::create_directory_symlink(p.string() + "-real", p);
                              },
                              "symbolic link", false},
                    PlaceCase{"AFile", [](const fs::path& p) { std::ofstream(p) << "x"; }, "not a directory", false},
                    PlaceCase{"MadeFirstByAnotherUser",
                              [](const fs::path& p) {
                                fs::create_directory(p);
                                // Mode 0700 leaves the owner as the only ground for refusal.
                                chmod(p.c_str(), 0700);
                                static_cast<void>(chown(p.c_str(), kStranger, kStranger));
                              },
                              "belongs to another user", true}),
    [](const testing::TestParamInfo<PlaceCase>& param) { return std::string(param.param.label); });

TEST(ChannelDirectory, TheRuntimeDirectoryWhenItIsTheUsersOwnElseOneOfOurOwnInTmp) {
  const RuntimeVariable restore;
  TempDirectory dir;
  const std::string fallback = "/tmp/vordex-" + std::to_string(getuid());
  fs::create_directory(dir.Path() / "run");
  chmod((dir.Path() / "run").c_str(), 0700);
  setenv("XDG_RUNTIME_DIR", (dir.Path() / "run").c_str(), 1);
  EXPECT_EQ(ChannelDirectory::Find().path, (dir.Path() / "run" / "vordex").string());

  // 0750 lets the group in, which is enough to give up the runtime directory. Find looks at the
  // variable and the mode anew at each call, so one test can go through the cases in turn.
  chmod((dir.Path() / "run").c_str(), 0750);
  EXPECT_EQ(ChannelDirectory::Find().path, fallback) << "a runtime directory others may enter";
  setenv("XDG_RUNTIME_DIR", "run", 1);
  EXPECT_EQ(ChannelDirectory::Find().path, fallback) << "a relative runtime directory";
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(ChannelDirectory::Find().path, fallback);
}

// The player's game holds player 1 in the player's runtime directory; a
// second user of the machine tries everything the abstract names allowed.
TEST(SecondUser, CannotBindThePlayersNamesNorDeliverToThem) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to run a helper as a second user (uid 65534)";
  const RuntimeVariable restore;
  TempDirectory dir;
  const fs::path playerRun = dir.Path() / "player";
  const fs::path strangerRun = dir.Path() / "stranger";
  fs::create_directory(playerRun);
  fs::create_directory(strangerRun);
  chmod(playerRun.c_str(), 0700);
  chmod(strangerRun.c_str(), 0700);
  // The stranger has to pass through this directory to reach strangerRun; the player's directory
  // below it stays shut by its own 0700.
  chmod(dir.Path().c_str(), 0755);
  ASSERT_EQ(chown(strangerRun.c_str(), kStranger, kStranger), 0);
  setenv("XDG_RUNTIME_DIR", playerRun.c_str(), 1);
  // The child inherits this base name, so both users compete for the same one.
  setenv(KeyChannel::kBaseNameVariable, UniqueChannelName("user").c_str(), 1);

  KeyChannel player;
  player.Open();
  ASSERT_EQ(player.PlayerNumber(), 1);
  // Worked out while XDG_RUNTIME_DIR points at playerRun, because NameFor depends on it and the
  // child goes on to change it.
  const std::string one = KeyChannel::NameFor(1).value();
  const std::string two = KeyChannel::NameFor(2).value();

  const int status = AsStranger([&] {
    // Straight at the player's sockets: the directory shuts the stranger out.
    for (int i = 0; i < 100; ++i) {
      if (SendMessage(one, EncodeKeyRecord({256, 0x25, 0xEE})) == SendResult::Sent) return 1;
    }
    // The player already holds the first name, but the second is free, so only the directory can
    // keep the stranger from binding it.
    if (MessageChannel::Open(one) || MessageChannel::Open(two)) return 2;
    // The stranger's own games number their players in their own directory,
    // wherever XDG_RUNTIME_DIR points.
    for (const fs::path& run : {playerRun, strangerRun}) {
      setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
      // With playerRun, which belongs to someone else, the stranger has to land in a directory of
      // its own elsewhere; with strangerRun it can use the one given. Either way it must become
      // player 1 under a name other than the player's.
      KeyChannel first;
      first.Open();
      if (first.PlayerNumber() != 1 || KeyChannel::NameFor(1).value() == one) return 3;
    }
    return 0;
  });
  ASSERT_NE(status, 100) << "could not become uid 65534";
  EXPECT_EQ(status, 0) << "1: delivered to the player, 2: bound a player's name, 3: took the player's numbers";

  // Confirms from the receiving side that nothing got in. The send that follows goes to the same
  // name and arrives, so the refusals were not due to a dead channel.
  EXPECT_EQ(player.Poll(), std::nullopt);
  EXPECT_EQ(SendMessage(one, EncodeKeyRecord({256, 0x27, 1})), SendResult::Sent);
  EXPECT_EQ(player.Poll(), (RemoteKeyMessage{256, 0x27, 1}));
  KeyChannel second;
  second.Open();
  EXPECT_EQ(second.PlayerNumber(), 2) << "the player's second game";
  // restore puts back XDG_RUNTIME_DIR only, so this variable is cleared by hand.
  unsetenv(KeyChannel::kBaseNameVariable);
}

}  // namespace
