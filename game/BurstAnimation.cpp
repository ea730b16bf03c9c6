#include "game/BurstAnimation.h"

// Placeholder until the animation lands: no particles, the collapse runs at once.
struct BurstAnimation::Impl {};

BurstAnimation::BurstAnimation(CGlass&, GameHost&) : impl_(std::make_unique<Impl>()) {}
BurstAnimation::~BurstAnimation() = default;
void BurstAnimation::MakeParticles(const std::vector<unsigned char>&) {}
void BurstAnimation::Run(const std::function<void()>& collapse) { collapse(); }
int BurstAnimation::ParticleCount() const { return 0; }
int BurstAnimation::FramesShown() const { return 0; }
