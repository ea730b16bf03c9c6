#pragma once

class CGlass;
class GlassDrawing;
class TextPainter;
class WindowSurface;

// The view's paint: the whole frame of DrawAll onto the window surface, then
// "Pause..." over the glass while the game is paused. The surface is presented
// once both are on it (unless the caller holds its presents).
void PaintGameView(GlassDrawing& drawing, const CGlass& glass, WindowSurface& surface, bool paused, TextPainter& text);
