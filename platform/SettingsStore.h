#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <QByteArray>
#include <QMap>
#include <QString>

#include "platform/SettingsKey.h"

// Stands in for the current user's registry key "Software\VordexMFC": the
// section [Software.VordexMFC] of ${XDG_CONFIG_HOME:-~/.config}/VordexMFC/VordexMFC.ini.
// The key exists when the section holds any value. One object is one opening
// of the key; the path is looked up again for every object. The file is read
// when the store is made; Sync replaces it as the game's other files are (see
// AtomicFile.h), with only the lines of the values set changed: comments, blank
// lines, other sections and keys, their order and line ends stay byte for byte.
// A file that cannot be read, or is larger than kMaxFileBytes, is never
// replaced, and is told once.
class SettingsStore final : public SettingsKey {
 public:
  static constexpr const char* kSection = "Software.VordexMFC";
  // Far more than any settings file holds, and little enough to read at once.
  static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
  // A key of the section to the text of its value, as the file has it (the
  // last line of a key that stands twice).
  using Values = QMap<QByteArray, QByteArray>;

  SettingsStore();
  // The store of another file of the same layout.
  explicit SettingsStore(std::string path);
  // The values of a file's bytes, read from memory; no file is behind the store, so Sync fails.
  [[nodiscard]] static SettingsStore FromBytes(std::span<const std::byte> file);
  SettingsStore(SettingsStore&&) = default;
  // Syncs what was set and not synced yet.
  ~SettingsStore() override;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The file of the current user, whether it exists or not.
  [[nodiscard]] static QString FilePath();
  // A settings file's bytes, whole: empty when it is missing; none when it is
  // there but cannot be read or is larger than kMaxFileBytes, which is told
  // once on standard error. Qt's INI files of the framework are checked with it too.
  [[nodiscard]] static std::optional<QByteArray> ReadWhole(const std::string& path);

  [[nodiscard]] bool KeyExists() const override;
  // A value as a signed 32-bit number; none when it is missing or is not a
  // whole decimal number within that range (a hand-edited file).
  [[nodiscard]] std::optional<int32_t> Value(std::string_view name) const override;
  [[nodiscard]] std::optional<int32_t> Value(const QString& name) const;
  void SetValue(std::string_view name, int32_t value) override;
  void SetValue(const QString& name, int32_t value);
  // Writes what was set to the file; false when it cannot be read or written.
  [[nodiscard]] bool Sync() override;

 private:
  SettingsStore(std::string path, Values values) : path_(std::move(path)), values_(std::move(values)) {}

  std::string path_;
  Values values_;
  Values changed_;
  bool readable_ = true;
};
