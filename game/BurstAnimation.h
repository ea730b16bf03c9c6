#pragma once

#include <functional>
#include <memory>
#include <vector>

class CGlass;
class GameClock;
class GlassDrawing;
class WindowSurface;

// The row-clear burst: every occupied cell of the marked rows becomes a particle
// (at most 400) that flies up and sideways, bounces off the side walls and
// falls out. MakeParticles runs before the rows are emptied; Run afterwards.
// Run calls collapse once, when frame 30 begins or at the end of a shorter
// animation, and adds the animation's whole duration to the glass's PlayTime.
// Its frames are drawn by drawing onto destination.
class BurstAnimation {
 public:
  BurstAnimation(CGlass& glass, GlassDrawing& drawing, WindowSurface& destination, GameClock& clock);
  ~BurstAnimation();

  void MakeParticles(const std::vector<unsigned char>& rowMarks);
  void Run(const std::function<void()>& collapse);
  [[nodiscard]] int ParticleCount() const;
  [[nodiscard]] int FramesShown() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
