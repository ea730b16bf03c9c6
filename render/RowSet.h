#pragma once

#include <cstdint>
#include <vector>

// A set of the pixel rows 0 to Size() - 1 of the glass area, walked as bands of
// consecutive rows.
class RowSet {
 public:
  struct Band {
    int top = 0;
    int bottom = 0;  // one past the last row
  };

  // Size rows, none in the set.
  void Reset(int size);
  [[nodiscard]] int Size() const { return static_cast<int>(rows_.size()); }

  // Rows top to bottom - 1, cut to the set's range.
  void Add(int64_t top, int64_t bottom);
  void AddAll() { Add(0, Size()); }
  void Add(const RowSet& other);
  void Clear();

  [[nodiscard]] bool Empty() const;
  [[nodiscard]] bool Contains(int row) const;
  // Some or all of the rows top to bottom - 1.
  [[nodiscard]] bool Meets(int top, int bottom) const;
  [[nodiscard]] bool Holds(int top, int bottom) const;
  // The rows of this set that other lacks.
  [[nodiscard]] RowSet Without(const RowSet& other) const;
  [[nodiscard]] std::vector<Band> Bands() const;

 private:
  std::vector<unsigned char> rows_;
};
