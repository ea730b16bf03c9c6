#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Converts the dialog units of a dialog template to pixels with the dialog
// font's base units: a horizontal unit is a quarter of the average width of
// the Latin letters, a vertical unit an eighth of the font's height.
class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);

  // The font standing in for "MS Sans Serif" 8 of the templates.
  [[nodiscard]] static QFont DialogFont();

  [[nodiscard]] QRect Rect(int x, int y, int width, int height) const;
  [[nodiscard]] QSize Size(int width, int height) const;

 private:
  [[nodiscard]] int X(int units) const;
  [[nodiscard]] int Y(int units) const;

  int baseX_;
  int baseY_;
};
