/*
 * Tests the choice of a Qt platform at two levels. ChooseDisplay runs against a table of made-up
 * machines, whose answers come from memory, so those cases need no real display.
 * SystemDisplayProbe then runs against a real Unix socket in a temporary directory. That second
 * test changes the current directory and XDG_RUNTIME_DIR as it goes, so the order of its steps
 * matters.
 */
#include "app/DisplayChoice.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/DisplayProbe.h"
#include "app/SystemDisplayProbe.h"
#include "testing/TempDirectory.h"

namespace {

// A machine described by its environment and by what answers there.
struct FakeMachine final : DisplayProbe {
  std::map<std::string, std::string> environment;
  bool waylandPlugin = true;
  bool compositor = true;
  bool xServer = true;

  std::optional<std::string> Variable(const char* name) const override {
    const auto found = environment.find(name);
    // An empty value is reported as unset, which the row with two empty variables relies on.
    if (found == environment.end() || found->second.empty()) return std::nullopt;
    return found->second;
  }
  bool WaylandPluginPresent() const override { return waylandPlugin; }
  // The compositor answers at one name, so WAYLAND_DISPLAY=nowhere fails even while compositor is
  // true; in the same way the X server answers at :0 and not at :9.
  bool WaylandConnects(const std::string& display) const override { return compositor && display == "wayland-0"; }
  bool XConnects(const std::string& display) const override { return xServer && display == ":0"; }
};

// One row: the machine to imitate, then the expected platform and error. An empty platform with an
// error means that nothing can open; both empty means that the player's own QT_QPA_PLATFORM is
// left to stand.
struct ChoiceCase {
  const char* what;
  std::map<std::string, std::string> environment;
  bool waylandPlugin;
  bool compositor;
  bool xServer;
  const char* platform;
  const char* error;
};

// The rows fix the order, Wayland before X, and the exact wording, with the reason for each failed
// try joined by "; ". When the player names platforms, the list is tried entry by entry and one
// that works is enough: for "wayland:option;xcb" with DISPLAY=:0, Wayland fails for want of its
// variable, xcb connects, and the error stays empty. If all fail, the message starts with the
// player's setting as written.
TEST(ChooseDisplay, PicksWhatCanOpenOrSaysWhyNothingCan) {
  const ChoiceCase cases[] = {
      {"an X session", {{"DISPLAY", ":0"}}, true, true, true, "xcb", ""},
      {"an X session without the Wayland plug-in", {{"DISPLAY", ":0"}}, false, false, true, "xcb", ""},
      {"a Wayland session", {{"WAYLAND_DISPLAY", "wayland-0"}}, true, true, false, "wayland", ""},
      {"Wayland with Xwayland goes first to Wayland, as Qt would",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
       true,
       true,
       true,
       "wayland",
       ""},
      {"Wayland without the plug-in falls back to Xwayland",
       {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}},
       false,
       true,
       true,
       "xcb",
       ""},
      {"neither variable", {}, true, true, true, "", "WAYLAND_DISPLAY is not set; DISPLAY is not set"},
      {"empty variables count as unset",
       {{"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}},
       true,
       true,
       true,
       "",
       "WAYLAND_DISPLAY is not set; DISPLAY is not set"},
      {"a Wayland-only session without the plug-in",
       {{"WAYLAND_DISPLAY", "wayland-0"}},
       false,
       true,
       false,
       "",
       "WAYLAND_DISPLAY is wayland-0 but Qt's Wayland plug-in is missing (install qt6-wayland); DISPLAY is not set"},
      {"WAYLAND_DISPLAY pointing nowhere",
       {{"WAYLAND_DISPLAY", "nowhere"}},
       true,
       true,
       true,
       "",
       "no Wayland compositor answers at WAYLAND_DISPLAY=nowhere; DISPLAY is not set"},
      {"DISPLAY pointing nowhere",
       {{"DISPLAY", ":9"}},
       true,
       true,
       true,
       "",
       "WAYLAND_DISPLAY is not set; no X server answers at DISPLAY=:9"},
      {"the player's offscreen platform is Qt's business",
       {{"QT_QPA_PLATFORM", "offscreen"}},
       false,
       false,
       false,
       "",
       ""},
      {"the player's xcb with an X server", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":0"}}, true, true, true, "", ""},
      {"the player's xcb without one",
       {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-0"}},
       true,
       true,
       true,
       "",
       "QT_QPA_PLATFORM is xcb: DISPLAY is not set"},
      {"the player's list with options, the second entry works",
       {{"QT_QPA_PLATFORM", "wayland:option;xcb"}, {"DISPLAY", ":0"}},
       true,
       true,
       true,
       "",
       ""},
      {"the player's list where nothing works",
       {{"QT_QPA_PLATFORM", "wayland-egl;xcb"}},
       true,
       true,
       true,
       "",
       "QT_QPA_PLATFORM is wayland-egl;xcb: WAYLAND_DISPLAY is not set; DISPLAY is not set"},
  };
  for (const ChoiceCase& c : cases) {
    FakeMachine machine;
    machine.environment = c.environment;
    machine.waylandPlugin = c.waylandPlugin;
    machine.compositor = c.compositor;
    machine.xServer = c.xServer;
    const DisplayChoice choice = ChooseDisplay(machine);
    EXPECT_EQ(choice.platform, c.platform) << c.what;
    // EXPECT rather than ASSERT, so a failing row is reported by its label and the later rows
    // still run.
    EXPECT_EQ(choice.error, c.error) << c.what;
  }
}

// A compositor's socket that only listens, at path.
class ListeningSocket {
 public:
  // If no socket can be made, fd_ is -1, bind fails and Bound() says so.
  explicit ListeningSocket(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address starts zeroed and the last byte is left alone, so the path stays terminated; a
    // path too long for sun_path would be cut, so keep it short.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    // Nothing accepts: the kernel completes a connection into the backlog of 4, which is enough
    // for a probe that only connects.
    bound_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 && ::listen(fd_, 4) == 0;
  }
  ~ListeningSocket() { ::close(fd_); }
  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;
  [[nodiscard]] bool Bound() const { return bound_; }

 private:
  int fd_;
  bool bound_ = false;
};

TEST(SystemDisplayProbe, FindsTheCompositorsSocketByNameInTheRuntimeDirectoryOrByPath) {
  const TempDirectory runtime("vordex-runtime");
  // TempDirectory has made itself the current directory, so this is its path, taken before the
  // test moves away.
  const std::string directory = std::filesystem::current_path().string();
  setenv("XDG_RUNTIME_DIR", directory.c_str(), 1);
  // Declared after the directory, so the socket is closed before the tree holding its file is
  // removed.
  const ListeningSocket compositor(directory + "/wayland-test");
  ASSERT_TRUE(compositor.Bound());
  const std::string plainFile = directory + "/not-a-socket";
  std::ofstream(plainFile) << "x";
  std::filesystem::current_path("/");  // a name is not a path from here
  const SystemDisplayProbe probe;
  EXPECT_TRUE(probe.WaylandConnects("wayland-test"));
  EXPECT_TRUE(probe.WaylandConnects(directory + "/wayland-test"));
  EXPECT_FALSE(probe.WaylandConnects("wayland-elsewhere"));
  // The file exists in the runtime directory, so existence alone must not count as a compositor.
  EXPECT_FALSE(probe.WaylandConnects("not-a-socket"));
  EXPECT_FALSE(probe.WaylandConnects(std::string(200, 'x'))) << "longer than a socket's name can be";
  // The socket still listens and the same name connected above, so the missing variable is what
  // makes the next check fail.
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(probe.WaylandConnects("wayland-test")) << "a name without a runtime directory";
  EXPECT_FALSE(probe.XConnects(":65002"));
}

}  // namespace
