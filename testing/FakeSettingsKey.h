#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/SettingsKey.h"

// A settings key in memory that keeps a log of what was done to it: the names
// read, the values set in their order, the syncs. Sync fails while
// syncFails is set, and then stores nothing.
class FakeSettingsKey final : public SettingsKey {
 public:
  // A key that does not exist yet.
  FakeSettingsKey() = default;
  // A key that exists with these values; a name without a value is a value
  // that is there but no 32-bit number (none when read).
  explicit FakeSettingsKey(std::map<std::string, std::optional<int32_t>> values)
      : exists_(true), values_(std::move(values)) {}

  [[nodiscard]] bool KeyExists() const override { return exists_; }
  [[nodiscard]] std::optional<int32_t> Value(std::string_view name) const override {
    reads_.emplace_back(name);
    const auto value = values_.find(std::string(name));
    return value == values_.end() ? std::nullopt : value->second;
  }
  void SetValue(std::string_view name, int32_t value) override { pending_.emplace_back(name, value); }
  [[nodiscard]] bool Sync() override {
    ++syncs_;
    if (syncFails) return false;
    exists_ = true;
    for (const auto& [name, value] : pending_) {
      values_[name] = value;
      written_.emplace_back(name, value);
    }
    pending_.clear();
    return true;
  }

  bool syncFails = false;

  [[nodiscard]] const std::vector<std::string>& Reads() const { return reads_; }
  // What reached the key, in the order written.
  [[nodiscard]] const std::vector<std::pair<std::string, int32_t>>& Written() const { return written_; }
  [[nodiscard]] int Syncs() const { return syncs_; }

 private:
  bool exists_ = false;
  std::map<std::string, std::optional<int32_t>> values_;
  mutable std::vector<std::string> reads_;
  std::vector<std::pair<std::string, int32_t>> pending_;
  std::vector<std::pair<std::string, int32_t>> written_;
  int syncs_ = 0;
};
