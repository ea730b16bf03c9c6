#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/UniqueKey.h"

// A registry key of the test's own under HKEY_CURRENT_USER, named after the
// process ("Software\VordexTest-PID\NAME"), missing when made and removed with
// its parent when done.
class ScopedRegistryKey {
 public:
  explicit ScopedRegistryKey(const std::wstring& name)
      : parent_(L"Software\\VordexTest-" + std::to_wstring(GetCurrentProcessId())), path_(parent_ + L"\\" + name) {
    RegDeleteTreeW(HKEY_CURRENT_USER, parent_.c_str());
  }
  ~ScopedRegistryKey() { RegDeleteTreeW(HKEY_CURRENT_USER, parent_.c_str()); }
  ScopedRegistryKey(const ScopedRegistryKey&) = delete;
  ScopedRegistryKey& operator=(const ScopedRegistryKey&) = delete;

  [[nodiscard]] const std::wstring& Path() const { return path_; }

  [[nodiscard]] bool Exists() const { return Open().Valid(); }
  // Opens the key, made when missing.
  [[nodiscard]] UniqueKey Make() const {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      return {};
    }
    return UniqueKey(key);
  }

  void Set(const std::wstring& name, DWORD type, const void* data, std::size_t bytes) const {
    RegSetValueExW(Make().Get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes));
  }
  void SetDword(const std::wstring& name, int32_t value) const { Set(name, REG_DWORD, &value, sizeof value); }
  void SetText(const std::wstring& name, const std::wstring& text, DWORD type = REG_SZ) const {
    Set(name, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  }

  // A value's type and bytes; none when it is missing.
  struct Raw {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
  };
  [[nodiscard]] std::optional<Raw> Get(const std::wstring& name) const {
    const UniqueKey key = Open();
    DWORD size = 0;
    Raw raw;
    if (!key.Valid() || RegQueryValueExW(key.Get(), name.c_str(), nullptr, &raw.type, nullptr, &size) != ERROR_SUCCESS)
      return std::nullopt;
    raw.bytes.resize(size);
    if (RegQueryValueExW(key.Get(), name.c_str(), nullptr, &raw.type, raw.bytes.data(), &size) != ERROR_SUCCESS)
      return std::nullopt;
    raw.bytes.resize(size);
    return raw;
  }
  // A REG_DWORD of 4 bytes; none for a missing value or any other.
  [[nodiscard]] std::optional<int32_t> Dword(const std::wstring& name) const {
    const auto raw = Get(name);
    if (!raw || raw->type != REG_DWORD || raw->bytes.size() != 4) return std::nullopt;
    int32_t value = 0;
    std::copy(raw->bytes.begin(), raw->bytes.end(), reinterpret_cast<BYTE*>(&value));
    return value;
  }
  // The names of the values, in the order the registry enumerates them.
  [[nodiscard]] std::vector<std::wstring> Names() const {
    const UniqueKey key = Open();
    std::vector<std::wstring> names;
    for (DWORD index = 0; key.Valid(); ++index) {
      wchar_t name[256];
      DWORD length = 256;
      if (RegEnumValueW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, length);
    }
    return names;
  }

 private:
  [[nodiscard]] UniqueKey Open() const {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return {};
    return UniqueKey(key);
  }

  std::wstring parent_;
  std::wstring path_;
};
