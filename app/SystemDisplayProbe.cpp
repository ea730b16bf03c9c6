/*
 * Answers the display questions from the real system: the environment, the plug-in directories and
 * trial connections. Each connection is closed again before the answer is returned, so nothing
 * stays open for Qt to inherit. Errors along the way count as a plain no, without a reason.
 */
#include "app/SystemDisplayProbe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QLibraryInfo>
#include <QString>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Where Qt looks for platform plug-ins: the directories the environment names
// first, then its own.
std::vector<std::filesystem::path> PlatformPluginDirectories(const DisplayProbe& probe) {
  std::vector<std::filesystem::path> directories;
  // This variable names the platform directory itself, so no "platforms" is added, unlike for the
  // two sources below.
  if (const auto platforms = probe.Variable("QT_QPA_PLATFORM_PLUGIN_PATH")) directories.emplace_back(*platforms);
  if (const auto plugins = probe.Variable("QT_PLUGIN_PATH")) {
    size_t start = 0;
    // Splits at colons and skips empty parts. "/a::/b" gives "/a/platforms", then an empty part at
    // 3, then "/b/platforms"; start becomes 7, past the size of 6, and the loop ends.
    while (start <= plugins->size()) {
      const size_t end = std::min(plugins->find(':', start), plugins->size());
      if (end > start)
        directories.emplace_back(std::filesystem::path(plugins->substr(start, end - start)) / "platforms");
      start = end + 1;
    }
  }
  directories.emplace_back(std::filesystem::path(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString()) /
                           "platforms");
  return directories;
}

bool HoldsWaylandPlugin(const std::filesystem::path& directory) {
  std::error_code error;
  // The overloads with an error code don't throw, so a directory that is missing or unreadable
  // simply holds no plug-in.
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    // Goes by the file name, whose middle part may vary.
    if (name.starts_with("libqwayland-") && name.ends_with(".so")) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> SystemDisplayProbe::Variable(const char* name) const {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool SystemDisplayProbe::WaylandPluginPresent() const {
  for (const std::filesystem::path& directory : PlatformPluginDirectories(*this)) {
    if (HoldsWaylandPlugin(directory)) return true;
  }
  return false;
}

// The display is a socket's name in XDG_RUNTIME_DIR, or an absolute path.
bool SystemDisplayProbe::WaylandConnects(const std::string& display) const {
  std::string path = display;
  // A plain name needs the runtime directory: "wayland-0" under "/run/user/1000" becomes
  // "/run/user/1000/wayland-0". Without that directory there is no path to try.
  if (!display.starts_with('/')) {
    const std::optional<std::string> runtime = Variable("XDG_RUNTIME_DIR");
    if (!runtime) return false;
    path = *runtime + "/" + display;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The comparison includes equality to leave room for the final zero byte, which the copy below
  // takes along. A longer path is refused, not cut short, since a cut one would name another
  // socket.
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket < 0) return false;
  // Connecting is the whole test; no Wayland message is sent.
  const bool connected = ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(socket);
  return connected;
}

bool SystemDisplayProbe::XConnects(const std::string& display) const {
  // xcb_connect doesn't return null: on failure it gives a connection in an error state, which
  // still has to be released with xcb_disconnect. The null argument means that the preferred
  // screen number isn't wanted.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  const bool connected = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return connected;
}
