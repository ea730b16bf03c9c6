#pragma once

#include <cstdint>

// The one random sequence of the whole program: the C runtime's linear
// congruential generator. The state is 1 until it is seeded; every draw is
// bits 16 to 30 of the next state, 0 to 32767. Which code draws, and in what
// order, is part of the rules: figures, tiles, particles and default records
// all take their numbers from this one sequence.
namespace Random {

constexpr uint32_t kMultiplier = 214013;
constexpr uint32_t kIncrement = 2531011;
constexpr uint32_t kInitialState = 1;

void Seed(uint32_t seed);
[[nodiscard]] int Next();
[[nodiscard]] uint32_t State();

}  // namespace Random
