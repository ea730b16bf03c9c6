#pragma once

#include "game/GameClock.h"
#include "game/GamePlayer.h"
#include "game/GameWindow.h"
#include "game/KeySource.h"
#include "game/TickSettings.h"

// Everything the tick and the key handling need from their surroundings, by
// role. The game view implements all of them over the window; the headless
// host implements them for the tests and the simulator. Parts of the rules
// that need one role take only that one (the burst animation: the clock).
class GameHost : public GameClock, public GameWindow, public GamePlayer, public TickSettings, public KeySource {};
