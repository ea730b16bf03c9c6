/*
 * Decides which display Qt should use by asking a DisplayProbe. The fault functions return the
 * reason a display is unusable, or nothing when it can be used. ChooseDisplay hands a platform
 * setting of the player's to CheckPlayersChoice and otherwise tries Wayland, then X. Both fields
 * of the result are empty when the player's setting is to stand, and the error is filled only when
 * no candidate is left.
 */
#include "app/DisplayChoice.h"

#include <optional>
#include <string_view>
#include <vector>

#include "app/DisplayProbe.h"

namespace {

// Why the Wayland display cannot be used; nothing when it can.
std::optional<std::string> WaylandFault(const DisplayProbe& probe) {
  // The first obstacle found is the one reported, and the compositor is contacted only once the
  // variable and the plug-in are known to be there.
  const std::optional<std::string> display = probe.Variable("WAYLAND_DISPLAY");
  if (!display) return "WAYLAND_DISPLAY is not set";
  if (!probe.WaylandPluginPresent()) {
    return "WAYLAND_DISPLAY is " + *display + " but Qt's Wayland plug-in is missing (install qt6-wayland)";
  }
  if (!probe.WaylandConnects(*display)) return "no Wayland compositor answers at WAYLAND_DISPLAY=" + *display;
  return std::nullopt;
}

std::optional<std::string> XFault(const DisplayProbe& probe) {
  const std::optional<std::string> display = probe.Variable("DISPLAY");
  if (!display) return "DISPLAY is not set";
  if (!probe.XConnects(*display)) return "no X server answers at DISPLAY=" + *display;
  return std::nullopt;
}

// The separator goes before each fault except the first: "a" and "b" become "a; b".
std::string Joined(const std::vector<std::string>& faults) {
  std::string text;
  for (const std::string& fault : faults) text += (text.empty() ? "" : "; ") + fault;
  return text;
}

// The platform's name without its options ("wayland:option" is "wayland").
std::string_view BaseName(std::string_view entry) { return entry.substr(0, entry.find(':')); }

// Walks the list separated by semicolons. For "wayland:option;xcb" the first pass checks "wayland"
// and leaves "xcb" as the rest; if both fail, the error quotes the whole setting followed by both
// reasons.
DisplayChoice CheckPlayersChoice(const DisplayProbe& probe, const std::string& platforms) {
  std::vector<std::string> faults;
  std::string_view rest = platforms;
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view base = BaseName(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    std::optional<std::string> fault;
    if (base == "xcb") {
      fault = XFault(probe);
    } else if (base.starts_with("wayland")) {
      fault = WaylandFault(probe);
    } else if (!base.empty()) {
      // A platform that needs neither display, such as "offscreen", is accepted without a probe.
      return {};
    }
    // The first entry without a fault settles the matter, and later ones are not probed.
    if (!fault) return {};
    faults.push_back(*fault);
  }
  if (faults.empty()) return {};
  return {"", "QT_QPA_PLATFORM is " + platforms + ": " + Joined(faults)};
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplayProbe& probe) {
  if (const std::optional<std::string> platforms = probe.Variable("QT_QPA_PLATFORM")) {
    return CheckPlayersChoice(probe, *platforms);
  }
  const std::optional<std::string> wayland = WaylandFault(probe);
  if (!wayland) return {"wayland", ""};
  // X is probed only after Wayland has failed, so the error below can give both reasons.
  const std::optional<std::string> x = XFault(probe);
  if (!x) return {"xcb", ""};
  return {"", Joined({*wayland, *x})};
}
