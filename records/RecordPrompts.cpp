#include "records/RecordPrompts.h"

#include <cstdint>
#include <string>

#include "game/Glass.h"
#include "records/PlayerPrompts.h"
#include "records/Records.h"

namespace {

[[nodiscard]] bool EntersTable(const CGlass& glass, const CRecords& records) {
  return static_cast<int64_t>(glass.Score) > static_cast<int64_t>(records.LowestScore());
}

// The playing time with the fraction cut off, kept within 32 bits.
[[nodiscard]] int32_t WholeSeconds(double playTime) {
  if (!(playTime > 0.0)) return 0;
  if (playTime >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(playTime);
}

// Asks for the name, then reads the glass: on closing, a tick may still run while the dialog is open.
void AskNameAndRecord(const CGlass& glass, CRecords& records, PlayerPrompts& prompts) {
  const std::string name = prompts.AskName();
  records.AddRecord(static_cast<uint32_t>(glass.Score), glass.Lines, WholeSeconds(glass.PlayTime), name);
}

}  // namespace

void OfferRecord(const CGlass& glass, CRecords& records, PlayerPrompts& prompts) {
  if (!EntersTable(glass, records)) return;
  AskNameAndRecord(glass, records, prompts);
}

bool ConfirmClose(const CGlass& glass, CRecords& records, PlayerPrompts& prompts) {
  if (!EntersTable(glass, records)) return true;
  if (!prompts.AskLeave()) return false;
  AskNameAndRecord(glass, records, prompts);
  return true;
}
