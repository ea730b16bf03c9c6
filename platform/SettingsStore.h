#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include <QMap>
#include <QString>

// Stands in for the current user's registry key "Software\VordexMFC": the
// section [Software.VordexMFC] of ${XDG_CONFIG_HOME:-~/.config}/VordexMFC/VordexMFC.ini.
// The key exists when the section holds any value. One object is one opening
// of the key; the path is looked up again for every object. The file is read
// when the store is made and replaced as a whole by Sync, as the game's other
// files are (see AtomicFile.h); one that cannot be read or saved is told once.
class SettingsStore {
 public:
  static constexpr const char* kSection = "Software.VordexMFC";
  // "section/key" to the value's text, every section of the file.
  using Values = QMap<QString, QString>;

  SettingsStore();
  // The store of another file of the same layout.
  explicit SettingsStore(std::string path);
  // The values of a file's bytes, read from memory; no file is behind the store, so Sync fails.
  [[nodiscard]] static SettingsStore FromBytes(std::span<const std::byte> file);
  SettingsStore(SettingsStore&&) = default;
  // Syncs what was set and not synced yet.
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
  // Writes what was set to the file; false when it cannot be read or written.
  [[nodiscard]] bool Sync();

 private:
  SettingsStore(std::string path, Values values) : path_(std::move(path)), values_(std::move(values)) {}
  // The file's values into values; false when it is there but cannot be read.
  [[nodiscard]] bool Read(Values& values) const;

  std::string path_;
  Values values_;
  Values changed_;
  bool readable_ = true;
};
