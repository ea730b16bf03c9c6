#pragma once

class CGlass;
class GameClock;
class GlassDrawing;
class WindowSurface;

// Finds the full rows of the glass, scores them and removes them with the
// burst animation: its frames drawn by drawing onto destination, timed by the
// clock. Nothing happens when no row is full.
void ClearFullRows(CGlass& glass, GlassDrawing& drawing, WindowSurface& destination, GameClock& clock);
