/*
 * Gives a registry key a single owner that passes it on by move and closes it on destruction or
 * when another key is moved in.
 */
#pragma once

#include <windows.h>

#include <utility>

// Owns an open registry key and closes it once; holds no key when empty.
class UniqueKey {
 public:
  UniqueKey() = default;
  explicit UniqueKey(HKEY key) : key_(key) {}
  UniqueKey(UniqueKey&& other) noexcept : key_(std::exchange(other.key_, nullptr)) {}
  UniqueKey& operator=(UniqueKey&& other) noexcept {
    // Without this test, a self-move would close the key and leave the object empty.
    if (this != &other) {
      Reset();
      key_ = std::exchange(other.key_, nullptr);
    }
    return *this;
  }
  UniqueKey(const UniqueKey&) = delete;
  UniqueKey& operator=(const UniqueKey&) = delete;
  ~UniqueKey() { Reset(); }

  [[nodiscard]] bool Valid() const { return key_ != nullptr; }
  [[nodiscard]] HKEY Get() const { return key_; }

 private:
  void Reset() {
    if (key_ != nullptr) RegCloseKey(std::exchange(key_, nullptr));
  }

  HKEY key_ = nullptr;
};
