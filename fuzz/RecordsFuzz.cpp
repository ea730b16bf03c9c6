// "records.dat" as it comes: the first 308 bytes are the table, trusted as they
// are; whatever follows them is offered as a player's name. The table read
// from them and the result sorted in must stay inside the table, every name
// ending at its 16th byte.
//
// Built as fuzz-records, the bytes go straight from memory to the table of one
// long-lived CRecords. Built as fuzz-records-save (VORDEX_FUZZ_PLAY), they are
// the file itself: loaded, a result added, and saved durably twice, each save
// leaving the whole 308 bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz/FuzzWorkDir.h"
#include "records/Records.h"

namespace {

constexpr std::size_t kFileSize = sizeof(RecordEntry) * CRecords::kEntries;

bool IsSortedDescending(const CRecords& records) {
  for (int i = 1; i < CRecords::kEntries; ++i) {
    if (records.Entry(i - 1).Score < records.Entry(i).Score) return false;
  }
  return true;
}

void CheckNames(const CRecords& records) {
  for (int i = 0; i < CRecords::kEntries; ++i) {
    const std::string_view name = records.NameOf(i);
    FuzzCheck(name.size() <= sizeof(RecordEntry::Name), "a name runs past its 16 bytes");
    FuzzCheck(name.find('\0') == std::string_view::npos, "a name holds its NUL");
  }
}

// The player's name: what follows the table.
std::string_view NameAfterTable(std::span<const uint8_t> input) {
  const std::span<const uint8_t> tail =
      input.size() > kFileSize ? input.subspan(kFileSize) : std::span<const uint8_t>{};
  return {reinterpret_cast<const char*>(tail.data()), tail.size()};
}

#ifndef VORDEX_FUZZ_PLAY

CRecords& Records() {
  // Made once in the fuzz folder (its default table saved there) and never
  // destroyed, so no save runs at exit.
  static CRecords* const records = [] {
    FuzzWorkDir::Enter();
    return new CRecords;
  }();
  return *records;
}

void Fuzz(std::span<const uint8_t> input) {
  CRecords& records = Records();
  records.ReadTable(std::as_bytes(input));
  CheckNames(records);
  const uint32_t lowest = records.LowestScore();
  if (lowest < UINT32_MAX) {
    FuzzCheck(records.InsertRecord(lowest + 1, -1, INT32_MAX, NameAfterTable(input)), "a better result was not taken");
    FuzzCheck(IsSortedDescending(records), "a taken result leaves the table unsorted");
  }
  CheckNames(records);
}

#else

void Fuzz(std::span<const uint8_t> input) {
  FuzzWorkDir::Enter();
  WriteInputFile(kRecordsFile, input);
  {
    CRecords records;
    CheckNames(records);
    const uint32_t lowest = records.LowestScore();
    if (lowest < UINT32_MAX) {
      records.AddRecord(lowest + 1, -1, INT32_MAX, NameAfterTable(input));
      FuzzCheck(IsSortedDescending(records), "a taken result leaves the table unsorted");
      FuzzCheck(ReadWholeFile(kRecordsFile).size() == kFileSize, "a save does not leave 308 bytes");
    }
    CheckNames(records);
  }
  FuzzCheck(ReadWholeFile(kRecordsFile).size() == kFileSize, "the last save does not leave 308 bytes");
}

#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz(std::span(data, size));
  return 0;
}
