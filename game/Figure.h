#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CGlass;

// A falling piece: a square matrix of set and clear bytes with a colour.
// Member-wise assignment shares the matrix (so turning the falling figure turns
// the table entry it was given); copy construction makes a matrix of its own.
class CFigure {
 public:
  CFigure(int width, int height, const unsigned char* bytes);
  CFigure(const CFigure& other);
  CFigure& operator=(const CFigure& other);
  virtual ~CFigure();

  void Rotate();
  [[nodiscard]] bool Fits(const CGlass& glass, int x, int y) const;
  bool Place(CGlass& glass, int x, int y) const;
  bool Erase(CGlass& glass, int x, int y) const;

  [[nodiscard]] unsigned char At(int row, int column) const;
  [[nodiscard]] bool SharesMatrixWith(const CFigure& other) const { return matrix_ == other.matrix_; }

  int Width;
  int Height;
  int SubStep = 0;
  uint32_t Color = 0;
  int Style = 0;

 private:
  std::shared_ptr<std::vector<unsigned char>> matrix_;  // row by row from the top
};
