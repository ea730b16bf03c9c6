#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// One opening of the settings key, whatever holds it: the registry on Windows,
// a settings file on Linux. Names are UTF-8. What is set reaches the key on
// Sync, all values together.
class SettingsKey {
 public:
  virtual ~SettingsKey() = default;

  [[nodiscard]] virtual bool KeyExists() const = 0;
  // A value as a signed 32-bit number; none when it is missing or is not a
  // 32-bit number (a hand-edited key).
  [[nodiscard]] virtual std::optional<int32_t> Value(std::string_view name) const = 0;
  virtual void SetValue(std::string_view name, int32_t value) = 0;
  // Writes what was set; false when it could not be written.
  [[nodiscard]] virtual bool Sync() = 0;

 protected:
  SettingsKey() = default;
  SettingsKey(const SettingsKey&) = default;
  SettingsKey& operator=(const SettingsKey&) = default;
};
