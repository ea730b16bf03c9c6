/*
 * Turns marked glass cells into moving tiles and plays them over a saved picture of the field.
 * MakeParticles copies the cells, so the glass can be emptied before Run starts. Run then restores
 * the saved picture, lets MoveAll draw and advance the particles, shows the result and sleeps,
 * until all particles are out or the frame limit is reached. The particles and the frame count
 * live in Impl.
 */
#include "game/BurstAnimation.h"

#include <algorithm>
#include <cstdint>

#include "game/GameClock.h"
#include "game/Glass.h"
#include "game/GlassCell.h"
#include "game/GlassDrawing.h"
#include "game/Random.h"

namespace {

constexpr int kMaxParticles = 400;
constexpr int kCollapseFrame = 30;
constexpr int kMaxFrames = 255;
constexpr int kStepsPerFrame = 4;
constexpr double kGravity = 0.02;

// One flying cell. Positions are pixels relative to the glass area; velocities
// and accelerations are per motion step.
struct BurstParticle {
  GlassCell Cell;
  double X = 0.0;
  double Y = 0.0;
  double AX = 0.0;
  double AY = 0.0;
  double VX = 0.0;
  double VY = 0.0;

  // The position moves with the velocity from before the step.
  void Step() {
    X += VX;
    Y += VY;
    VX += AX;
    VY += AY;
  }
};

BurstParticle MakeParticle(const GlassCell& cell, int x, int y, int cellSize) {
  BurstParticle particle;
  particle.X = static_cast<double>(cellSize * x);
  particle.Y = static_cast<double>(cellSize * y);
  // Three random draws per particle, in this order. A remainder of 29 starts at -3.0 pixels per
  // step; gravity of 0.02 stops that climb after 150 steps, about 37 frames.
  particle.VY = -0.1 - 0.1 * (Random::Next() % 30);
  particle.VX = 0.2 + 0.1 * (Random::Next() % 20);
  if (Random::Next() % 2 != 0) {
    particle.VX = -particle.VX;
  }
  particle.Cell = cell;
  particle.AX = 0.0;
  particle.AY = kGravity;
  return particle;
}

}  // namespace

// Holds references, so the glass, drawing, destination and clock must outlive the animation.
struct BurstAnimation::Impl {
  CGlass& glass;
  GlassDrawing& drawing;
  WindowSurface& destination;
  GameClock& clock;
  std::vector<BurstParticle> particles;
  int framesShown = 0;

  // Draws, moves and bounces every particle; returns how many are out below the floor.
  int MoveAll() {
    const int size = glass.CellSize;
    const double floor = static_cast<double>((glass.Rows + 1) * size);
    const double right = static_cast<double>((glass.Columns - 1) * size);
    int out = 0;
    for (BurstParticle& particle : particles) {
      drawing.BlitTile(static_cast<int>(particle.X), static_cast<int>(particle.Y), particle.Cell);
      for (int i = 0; i < kStepsPerFrame; ++i) {
        particle.Step();
      }
      // Out particles stay in the list and are counted afresh each frame; gravity keeps them from
      // coming back.
      if (particle.Y > floor) {
        ++out;
      }
      if (particle.X < 0.0) {
        particle.VX = -particle.VX;
        particle.X = 1.0;
      }
      if (particle.X > right) {
        particle.X = right - 5;
        particle.VX = -particle.VX;
      }
    }
    return out;
  }
};

BurstAnimation::BurstAnimation(CGlass& glass, GlassDrawing& drawing, WindowSurface& destination, GameClock& clock)
    : impl_(std::make_unique<Impl>(Impl{glass, drawing, destination, clock, {}, 0})) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
BurstAnimation::~BurstAnimation() = default;

void BurstAnimation::MakeParticles(const std::vector<unsigned char>& rowMarks) {
  CGlass& glass = impl_->glass;
  auto& particles = impl_->particles;
  particles.reserve(kMaxParticles);
  const int rows = std::min(glass.Rows, static_cast<int>(rowMarks.size()));
  // Goes column by column, so the cap cuts off the columns furthest right: with six full marked
  // rows the 400th particle comes from column 66.
  for (int x = 0; x < glass.Columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      const GlassCell cell = glass.GetCell(x, y);
      if (cell.Color == 0 || rowMarks[static_cast<size_t>(y)] == 0) {
        continue;
      }
      particles.push_back(MakeParticle(cell, x, y, glass.CellSize));
      if (particles.size() == kMaxParticles) {
        return;
      }
    }
  }
}

void BurstAnimation::Run(const std::function<void()>& collapse) {
  CGlass& glass = impl_->glass;
  GlassDrawing& drawing = impl_->drawing;
  GameClock& clock = impl_->clock;
  const uint32_t start = clock.TickCount();
  drawing.DrawField();
  drawing.SaveFrame();

  bool collapsed = false;
  int frame = 0;
  while (true) {
    // The collapsed field must be saved again, or RestoreFrame would keep bringing back the rows
    // as they were before.
    if (frame == kCollapseFrame) {
      collapse();
      collapsed = true;
      drawing.DrawField();
      drawing.SaveFrame();
    }
    drawing.RestoreFrame();
    // Without particles 0 equals 0, so the loop ends at frame 0; collapse still runs below and no
    // rate is drawn.
    if (impl_->MoveAll() == static_cast<int>(impl_->particles.size())) {
      break;  // every particle is out: this frame is neither shown nor counted
    }
    drawing.FinishFrame(impl_->destination);
    clock.Sleep(1);
    if (++frame == kMaxFrames) {
      break;
    }
  }
  if (!collapsed) {
    collapse();
  }
  impl_->framesShown = frame;

  if (frame > 0) {
    // Under one millisecond by the tick count the animation is rated as if it took one.
    const uint32_t elapsed = clock.TickCount() - start;
    // For example, 90 frames in 1500 ms give 60.
    const int64_t rate = int64_t{frame} * 1000 / (elapsed == 0 ? 1 : elapsed);
    drawing.DrawRateText(impl_->destination, static_cast<int>(rate));
  }
  glass.PlayTime += (clock.TickCount() - start) * 0.001;
}

int BurstAnimation::ParticleCount() const { return static_cast<int>(impl_->particles.size()); }

// Stays 0 until Run has left its loop.
int BurstAnimation::FramesShown() const { return impl_->framesShown; }
