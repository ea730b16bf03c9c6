#pragma once

#include <optional>
#include <string>

// What the machine offers for opening a window, asked before Qt starts: Qt
// aborts when none of its platform plug-ins can open a display.
class DisplayProbe {
 public:
  virtual ~DisplayProbe() = default;

  // An environment variable; nothing when it is unset or empty.
  [[nodiscard]] virtual std::optional<std::string> Variable(const char* name) const = 0;
  // Qt's Wayland platform plug-in can be loaded (Debian's qt6-wayland).
  [[nodiscard]] virtual bool WaylandPluginPresent() const = 0;
  // A compositor answers at the socket that WAYLAND_DISPLAY names.
  [[nodiscard]] virtual bool WaylandConnects(const std::string& display) const = 0;
  // An X server takes a connection to DISPLAY.
  [[nodiscard]] virtual bool XConnects(const std::string& display) const = 0;
};
