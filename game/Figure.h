#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CGlass;

// A falling piece: a square matrix of set and clear bytes with a colour.
// Member-wise assignment shares the matrix (so turning the falling figure turns
// the table entry it was given); copy construction makes a matrix of its own.
// The matrix always holds Width() x Height() bytes.
class CFigure {
 public:
  // The matrix from the first width x height bytes, row by row from the top;
  // bytes the span does not have are clear.
  CFigure(int width, int height, std::span<const unsigned char> bytes);
  CFigure(const CFigure& other);
  CFigure& operator=(const CFigure& other);
  ~CFigure();

  void Rotate();
  [[nodiscard]] bool Fits(const CGlass& glass, int x, int y) const;
  bool Place(CGlass& glass, int x, int y) const;
  bool Erase(CGlass& glass, int x, int y) const;

  [[nodiscard]] unsigned char At(int row, int column) const;
  [[nodiscard]] int Width() const { return width_; }
  [[nodiscard]] int Height() const { return height_; }
  [[nodiscard]] bool SharesMatrixWith(const CFigure& other) const { return matrix_ == other.matrix_; }

  int SubStep = 0;
  uint32_t Color = 0;
  int Style = 0;

 private:
  int width_;
  int height_;
  std::shared_ptr<std::vector<unsigned char>> matrix_;  // row by row from the top
};
