#include "records/Records.h"

// Placeholder until the records table lands: an empty table that never saves.
CRecords::CRecords() = default;
CRecords::~CRecords() = default;
void CRecords::LoadRecords() {}
void CRecords::SaveRecords() const {}
uint32_t CRecords::LowestScore() const { return entries_[9].Score; }
void CRecords::AddRecord(uint32_t, int32_t, int32_t, std::string_view) {}
std::string_view CRecords::NameOf(int) const { return {}; }
