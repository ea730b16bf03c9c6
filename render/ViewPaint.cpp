#include "render/ViewPaint.h"

// Placeholder until the painter lands.
void PaintGameView(CGlass&, WindowSurface&, bool, TextPainter&) {}
