// "records.dat" as it comes: the first 308 bytes are the table, trusted as they
// are; whatever follows them is offered as a player's name. Loading, adding a
// result and saving must stay inside the table and always leave 308 bytes.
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir::Enter();
  const std::span<const uint8_t> input(data, size);
  WriteInputFile(kRecordsFile, input);
  {
    CRecords records;
    CheckNames(records);
    const uint32_t lowest = records.LowestScore();
    const std::span<const uint8_t> tail = size > kFileSize ? input.subspan(kFileSize) : std::span<const uint8_t>{};
    const std::string_view name(reinterpret_cast<const char*>(tail.data()), tail.size());
    if (lowest < UINT32_MAX) {
      records.AddRecord(lowest + 1, -1, INT32_MAX, name);
      FuzzCheck(IsSortedDescending(records), "a taken result leaves the table unsorted");
      FuzzCheck(ReadWholeFile(kRecordsFile).size() == kFileSize, "a save does not leave 308 bytes");
    }
    CheckNames(records);
  }
  FuzzCheck(ReadWholeFile(kRecordsFile).size() == kFileSize, "the last save does not leave 308 bytes");
  return 0;
}
