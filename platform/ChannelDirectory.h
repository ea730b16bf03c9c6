#pragma once

#include <string>

// The directory that holds the key channel's sockets, where only the player
// can create or reach a name: $XDG_RUNTIME_DIR/vordex (the runtime directory
// only its user may enter), or /tmp/vordex-UID where XDG_RUNTIME_DIR is unset
// or not the user's own. Another user can neither bind a name in it nor send
// to one, because the directory itself shuts them out.
struct ChannelDirectory {
  std::string path;   // empty when refused
  std::string error;  // why it was refused

  [[nodiscard]] bool Usable() const { return !path.empty(); }
  // The full name of a channel in the directory.
  [[nodiscard]] std::string NameOf(const std::string& leaf) const;

  [[nodiscard]] static ChannelDirectory Find();
  // The directory at path, made 0700 when missing; refused unless it is a
  // directory (no symbolic link) owned by this user with mode 0700, since
  // anyone may have made it first in a shared place such as /tmp.
  [[nodiscard]] static ChannelDirectory Ensure(const std::string& path);
};
