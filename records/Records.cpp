#include "records/Records.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>

#include "game/Random.h"
#include "platform/AtomicFile.h"
#include "platform/FileReport.h"

// The file is the memory image of the table: 28-byte entries, integers
// little-endian, no padding.
static_assert(std::endian::native == std::endian::little, "records.dat is written as the memory image");
static_assert(std::is_trivially_copyable_v<RecordEntry>);
static_assert(offsetof(RecordEntry, Score) == 16 && offsetof(RecordEntry, Lines) == 20 &&
              offsetof(RecordEntry, Seconds) == 24);

namespace {

constexpr std::size_t kTableBytes = sizeof(RecordEntry) * CRecords::kEntries;
static_assert(kTableBytes == 308);

constexpr int kTableSize = 10;  // entries 1 to 10; the 11th is the spare slot
constexpr std::size_t kNameLimit = sizeof(RecordEntry::Name) - 1;

constexpr const char* kDefaultNames[] = {"MIRK", "TAPLIS", "RUNO", "VESA", "ADMIN", "DOLMIK", "ZUBAR"};
constexpr int kDefaultNameCount = static_cast<int>(std::size(kDefaultNames));

void SetName(RecordEntry& entry, std::string_view name) {
  std::memset(entry.Name, 0, sizeof entry.Name);
  const std::size_t length = std::min(name.size(), kNameLimit);
  std::copy_n(name.data(), length, entry.Name);  // an empty view may have no data at all
}

}  // namespace

CRecords::CRecords() { LoadRecords(); }

CRecords::~CRecords() { SaveRecords(); }

void CRecords::LoadRecords() {
  std::array<std::byte, kTableBytes> file{};
  const FileOutcome read = ReadFileInto(kRecordsFile, file);
  if (read.Done()) {
    ReadTable(std::span(file).first(read.bytes));
    return;
  }
  ReportFileOutcome(kRecordsFile, read);
  entries_ = {};
  for (int i = 0; i < kTableSize; ++i) {
    RecordEntry& entry = entries_[i];
    SetName(entry, kDefaultNames[Random::Next() % kDefaultNameCount]);
    entry.Score = static_cast<uint32_t>(2000 - 200 * i);
    entry.Lines = static_cast<int32_t>(entry.Score / 150);
    entry.Seconds = 276 - 23 * i;
  }
  // Only a missing file is made; one that is there but cannot be read is the
  // player's and stays as it is (the saves leave it alone too).
  if (read.kind == FileOutcome::Kind::Missing) SaveRecords();
}

void CRecords::ReadTable(std::span<const std::byte> bytes) {
  entries_ = {};
  const auto table = std::as_writable_bytes(std::span(entries_));
  std::copy_n(bytes.begin(), std::min(bytes.size(), table.size()), table.begin());
  // A name without a NUL ends at the 16th byte, so every name is NUL-terminated;
  // the bytes of a name that has its NUL stay as the file holds them.
  for (RecordEntry& entry : entries_) {
    if (std::find(std::begin(entry.Name), std::end(entry.Name), '\0') == std::end(entry.Name)) {
      entry.Name[kNameLimit] = '\0';
    }
  }
}

void CRecords::SaveRecords() const {
  // A failed save is told once and leaves the old file; the table stays in
  // memory, and the next save and the one at exit write it again.
  ReportFileOutcome(kRecordsFile, WriteFileAtomically(kRecordsFile, std::as_bytes(std::span(entries_)), true));
}

uint32_t CRecords::LowestScore() const { return entries_[kTableSize - 1].Score; }

void CRecords::AddRecord(uint32_t score, int32_t lines, int32_t seconds, std::string_view name) {
  if (InsertRecord(score, lines, seconds, name)) SaveRecords();
}

bool CRecords::InsertRecord(uint32_t score, int32_t lines, int32_t seconds, std::string_view name) {
  if (score <= LowestScore()) return false;
  RecordEntry& spare = entries_[kEntries - 1];
  SetName(spare, name.substr(0, std::min(name.find('\0'), name.size())));
  spare.Score = score;
  spare.Lines = lines;
  spare.Seconds = seconds;
  // 11 passes over the 10 neighbouring pairs; equal scores are never swapped,
  // so a new result goes below every older one with the same score.
  for (int pass = 0; pass < kEntries; ++pass) {
    for (int i = 0; i + 1 < kEntries; ++i) {
      if (entries_[i].Score < entries_[i + 1].Score) std::swap(entries_[i], entries_[i + 1]);
    }
  }
  return true;
}

std::string_view CRecords::NameOf(int i) const {
  const RecordEntry& entry = entries_[i];
  const auto* end = std::find(std::begin(entry.Name), std::end(entry.Name), '\0');
  return {entry.Name, static_cast<std::size_t>(end - std::begin(entry.Name))};
}
