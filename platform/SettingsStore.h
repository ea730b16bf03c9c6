#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QString>

class QSettings;

// Stands in for the current user's registry key "Software\VordexMFC": the
// section [Software.VordexMFC] of ${XDG_CONFIG_HOME:-~/.config}/VordexMFC/VordexMFC.ini.
// The key exists when the section holds any value. One object is one opening
// of the key; the path is looked up again for every object.
class SettingsStore {
 public:
  static constexpr const char* kSection = "Software.VordexMFC";

  SettingsStore();
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The file of the current user, whether it exists or not.
  [[nodiscard]] static QString FilePath();

  [[nodiscard]] bool KeyExists() const;
  // A value as a signed 32-bit number; none when it is missing or is not a
  // whole decimal number within that range (a hand-edited file).
  [[nodiscard]] std::optional<int32_t> Value(const QString& name) const;
  void SetValue(const QString& name, int32_t value);
  // Writes what was set to the file; false when it cannot be written.
  bool Sync();

 private:
  std::unique_ptr<QSettings> settings_;
};
