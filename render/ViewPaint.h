#pragma once

class CGlass;
class TextPainter;
class WindowSurface;

// The view's paint: the whole frame of DrawAll onto the window surface, then
// "Pause..." over the glass while the game is paused. The surface is presented
// once the frame is on it.
void PaintGameView(CGlass& glass, WindowSurface& surface, bool paused, TextPainter& text);
