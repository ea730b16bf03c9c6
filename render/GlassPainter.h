#pragma once

#include <memory>

#include "game/Glass.h"

class TextPainter;

// The drawing side of the glass over our surfaces: the composition, keep and
// tile surfaces, the tile strip, frames with their status line, and the
// background picture. The text painter outlives every glass drawn with it.
[[nodiscard]] GlassDrawingFactory MakeGlassPainter(TextPainter& text);
