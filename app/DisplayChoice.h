#pragma once

#include <string>

class DisplayProbe;

// The platform Qt is to start with, chosen before the application object
// exists, so that a machine without a usable display gets one line and status
// 1 instead of Qt's abort.
struct DisplayChoice {
  // For QT_QPA_PLATFORM; empty when the player's own setting stays.
  std::string platform;
  // Why no display can be opened; empty when one can.
  std::string error;
};

// QT_QPA_PLATFORM, when set, is the player's: its Wayland and X entries are
// checked, any other platform is taken as it is. Otherwise Wayland goes first
// when WAYLAND_DISPLAY is set, then X when DISPLAY is set, as Qt would try
// them.
[[nodiscard]] DisplayChoice ChooseDisplay(const DisplayProbe& probe);
