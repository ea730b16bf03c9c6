#pragma once

#include <memory>
#include <string>

class GameRecorder;

// The journal of this run, when the player asks for one (docs/replay.md): the
// file of --record when it is not empty, or else VORDEX_RECORD=DIR in the
// environment, which starts a new journal in DIR for every run. Returns the
// exit status to end with when the file of --record cannot be made (1), 0 to
// play on. A journal that VORDEX_RECORD asks for and that cannot be made is
// reported, and the game is played without it.
[[nodiscard]] int StartRecording(const std::string& file, std::unique_ptr<GameRecorder>& recorder);
