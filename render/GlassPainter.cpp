#include "render/GlassPainter.h"

// Placeholder until the painter lands: glasses are built without a drawing side.
GlassDrawingFactory MakeGlassPainter(TextPainter&) { return {}; }
