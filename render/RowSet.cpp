/*
 * Holds one byte per row, so sets merge by a bitwise or and bands come from one downward scan.
 * Until Reset gives a size, Add marks nothing.
 */
#include "render/RowSet.h"

#include <algorithm>

void RowSet::Reset(int size) { rows_.assign(static_cast<size_t>(std::max(size, 0)), 0); }

// Rows outside the set are dropped: at size 10, Add(-3, 4) marks rows 0 to 3.
void RowSet::Add(int64_t top, int64_t bottom) {
  const int64_t from = std::max<int64_t>(top, 0);
  const int64_t to = std::min<int64_t>(bottom, Size());
  for (int64_t row = from; row < to; ++row) rows_[static_cast<size_t>(row)] = 1;
}

void RowSet::Add(const RowSet& other) {
  const size_t n = std::min(rows_.size(), other.rows_.size());
  for (size_t i = 0; i < n; ++i) rows_[i] |= other.rows_[i];
}

void RowSet::Clear() { std::fill(rows_.begin(), rows_.end(), 0); }

// Looking for 1 suffices because rows only ever store 0 or 1.
bool RowSet::Empty() const { return std::find(rows_.begin(), rows_.end(), 1) == rows_.end(); }

bool RowSet::Contains(int row) const { return row >= 0 && row < Size() && rows_[static_cast<size_t>(row)] != 0; }

bool RowSet::Meets(int top, int bottom) const {
  for (int row = std::max(top, 0); row < std::min(bottom, Size()); ++row) {
    if (rows_[static_cast<size_t>(row)] != 0) return true;
  }
  return false;
}

// True for a range that is empty after clipping, where Meets is false.
bool RowSet::Holds(int top, int bottom) const {
  for (int row = std::max(top, 0); row < std::min(bottom, Size()); ++row) {
    if (rows_[static_cast<size_t>(row)] == 0) return false;
  }
  return true;
}

// Rows past the end of a shorter other stay in the result.
RowSet RowSet::Without(const RowSet& other) const {
  RowSet rest = *this;
  const size_t n = std::min(rows_.size(), other.rows_.size());
  for (size_t i = 0; i < n; ++i) {
    if (other.rows_[i] != 0) rest.rows_[i] = 0;
  }
  return rest;
}

std::vector<RowSet::Band> RowSet::Bands() const {
  std::vector<Band> bands;
  for (int row = 0; row < Size(); ++row) {
    if (rows_[static_cast<size_t>(row)] == 0) continue;
    // Rows 2, 3 and 5 give {2, 4} and {5, 6}: row 3 equals the open band's bottom, row 5 does not.
    if (!bands.empty() && bands.back().bottom == row) {
      ++bands.back().bottom;
    } else {
      bands.push_back({row, row + 1});
    }
  }
  return bands;
}
