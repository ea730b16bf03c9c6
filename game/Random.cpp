/*
 * Keeps one state word that a draw advances and Seed replaces.
 */
#include "game/Random.h"

namespace Random {
namespace {
uint32_t state = kInitialState;
}

void Seed(uint32_t seed) { state = seed; }

int Next() {
  // Unsigned arithmetic wraps modulo 2^32; from state 1 the first draw is 41.
  state = state * kMultiplier + kIncrement;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

uint32_t State() { return state; }

}  // namespace Random
