#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/SettingsKey.h"
#include "platform/win32/UniqueKey.h"

// The current user's registry key "Software\VordexMFC" and its REG_DWORD
// values, the settings store of the Windows build. "The key exists" means the
// key exists, whatever it holds. One object is one opening of the key: values
// are read from it as they are asked for; what is set is written by Sync, all
// values together, in the order they were first set, into the key made when
// missing. Registry failures are never shown.
class RegistrySettings final : public SettingsKey {
 public:
  static constexpr const wchar_t* kKey = L"Software\\VordexMFC";

  RegistrySettings();
  // Another key under HKEY_CURRENT_USER of the same layout.
  explicit RegistrySettings(std::wstring key);
  // Syncs what was set and not synced yet.
  ~RegistrySettings() override;
  RegistrySettings(RegistrySettings&&) = default;
  RegistrySettings(const RegistrySettings&) = delete;
  RegistrySettings& operator=(const RegistrySettings&) = delete;

  [[nodiscard]] bool KeyExists() const override { return key_.Valid(); }
  // A value as a signed 32-bit number; none when it is missing or is not a
  // REG_DWORD of 4 bytes (a hand-edited key), as the Linux store gives none
  // for a value that is not a number.
  [[nodiscard]] std::optional<int32_t> Value(std::string_view name) const override;
  void SetValue(std::string_view name, int32_t value) override;
  // Writes what was set; false when the key can be neither opened nor made, or a write fails.
  [[nodiscard]] bool Sync() override;

 private:
  std::wstring path_;
  UniqueKey key_;
  std::vector<std::pair<std::wstring, int32_t>> changed_;
};
