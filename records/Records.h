#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One result: a 28-byte record of "records.dat".
struct RecordEntry {
  char Name[16] = {};  // Windows-1251, NUL-terminated: at most 15 characters
  uint32_t Score = 0;
  int32_t Lines = 0;
  int32_t Seconds = 0;
};
static_assert(sizeof(RecordEntry) == 28);

constexpr const char* kRecordsFile = "records.dat";

// The ten best results and the spare slot, kept in "records.dat" (308 bytes) in
// the current directory. Building it loads the file or makes and saves the
// default table; destroying it saves the table once more.
class CRecords {
 public:
  static constexpr int kEntries = 11;  // entries 1 to 10 and the spare slot

  CRecords();
  ~CRecords();
  CRecords(const CRecords&) = delete;
  CRecords& operator=(const CRecords&) = delete;

  // The file's table; a missing file gives the default table, which is saved,
  // and one that cannot be read gives it too but is left alone (and told once).
  void LoadRecords();
  // The table from the file's bytes: a short file fills what it holds, the rest is zero.
  void ReadTable(std::span<const std::byte> bytes);
  void SaveRecords() const;
  [[nodiscard]] uint32_t LowestScore() const;
  // name is Windows-1251 bytes; longer than 15 bytes is cut to 15. Saves the table when it took the result.
  void AddRecord(uint32_t score, int32_t lines, int32_t seconds, std::string_view name);
  // AddRecord without the save: false when the score is not above the lowest.
  [[nodiscard]] bool InsertRecord(uint32_t score, int32_t lines, int32_t seconds, std::string_view name);

  // entry i of the table counted from 0 (the spare slot is 10).
  [[nodiscard]] const RecordEntry& Entry(int i) const { return entries_[i]; }
  // The name of an entry, ending at its NUL or at the 16th byte.
  [[nodiscard]] std::string_view NameOf(int i) const;

 private:
  std::array<RecordEntry, kEntries> entries_{};
};
