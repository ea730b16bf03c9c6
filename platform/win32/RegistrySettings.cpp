/*
 * Reads settings straight from the registry but holds changes in a list until Sync or the
 * destructor writes them, so Value does not see a pending SetValue. Construction only opens the
 * key; a missing one is created by the first Sync, and until then Value gives none.
 */
#include "platform/win32/RegistrySettings.h"

#include <algorithm>

#include "platform/win32/WideText.h"

namespace {

[[nodiscard]] UniqueKey OpenKey(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return {};
  return UniqueKey(key);
}

}  // namespace

RegistrySettings::RegistrySettings() : RegistrySettings(kKey) {}

// key_ is opened from path_, so path_ must stay declared before it.
RegistrySettings::RegistrySettings(std::wstring key) : path_(std::move(key)), key_(OpenKey(path_)) {}

RegistrySettings::~RegistrySettings() {
  // A moved-from object has an empty list and writes nothing here.
  if (!changed_.empty()) static_cast<void>(Sync());
}

std::optional<int32_t> RegistrySettings::Value(std::string_view name) const {
  if (!key_.Valid()) return std::nullopt;
  DWORD type = REG_NONE;
  DWORD value = 0;
  DWORD size = sizeof value;
  const LONG status =
      RegQueryValueExW(key_.Get(), Widen(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return std::nullopt;
  return static_cast<int32_t>(value);
}

void RegistrySettings::SetValue(std::string_view name, int32_t value) {
  std::wstring wide = Widen(name);
  const auto same = std::find_if(changed_.begin(), changed_.end(), [&](const auto& set) { return set.first == wide; });
  if (same != changed_.end()) {
    same->second = value;
  } else {
    changed_.emplace_back(std::move(wide), value);
  }
}

bool RegistrySettings::Sync() {
  if (!key_.Valid()) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                        &key, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    key_ = UniqueKey(key);
  }
  bool written = true;
  for (const auto& [name, value] : changed_) {
    const auto word = static_cast<DWORD>(value);
    // The write stands left of "&& written" so that one failure does not skip the values after it.
    written = RegSetValueExW(key_.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&word),
                             sizeof word) == ERROR_SUCCESS &&
              written;
  }
  // Failed values are dropped too; only a key that could not be made, above, leaves the list for
  // another Sync.
  changed_.clear();
  return written;
}
