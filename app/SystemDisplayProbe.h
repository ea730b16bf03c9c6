#pragma once

#include "app/DisplayProbe.h"

// The probe of this machine: the process's environment, Qt's plug-in
// directories, a connection to the compositor's socket and one to the X
// server, each closed again at once.
class SystemDisplayProbe final : public DisplayProbe {
 public:
  [[nodiscard]] std::optional<std::string> Variable(const char* name) const override;
  [[nodiscard]] bool WaylandPluginPresent() const override;
  [[nodiscard]] bool WaylandConnects(const std::string& display) const override;
  [[nodiscard]] bool XConnects(const std::string& display) const override;
};
