/*
 * Measures a font once for its base units and scales template coordinates by them to whole pixels.
 */
#include "platform/DialogUnits.h"

#include <QFontMetrics>
#include <QString>

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // letters / 26 is twice the average width of the 52 letters; adding 1 before halving rounds it:
  // 390 gives 15, then 8.
  baseX_ = (letters / 26 + 1) / 2;
  baseY_ = metrics.height();
}

QFont DialogUnits::DialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

// Rounded like the platform's MulDiv.
int DialogUnits::X(int units) const { return (units * baseX_ + 2) / 4; }
// Adding half the divisor rounds to nearest: 3 units at base 13 give 43 / 8 = 5.
int DialogUnits::Y(int units) const { return (units * baseY_ + 4) / 8; }

QRect DialogUnits::Rect(int x, int y, int width, int height) const { return {X(x), Y(y), X(width), Y(height)}; }

QSize DialogUnits::Size(int width, int height) const { return {X(width), Y(height)}; }
