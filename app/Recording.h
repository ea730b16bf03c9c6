#pragma once

#include <QStringList>
#include <memory>

class GameRecorder;

// The journal of this run, when the player asks for one (docs/replay.md):
// "--record FILE" (or "--record=FILE"), which this takes out of arguments, or
// else VORDEX_RECORD=DIR in the environment, which starts a new journal in DIR
// for every run. Returns the exit status to end with when --record cannot be
// honoured (2 without a file name, 1 when the file cannot be made), 0 to play
// on. A journal that VORDEX_RECORD asks for and that cannot be made is
// reported, and the game is played without it.
[[nodiscard]] int StartRecording(QStringList& arguments, std::unique_ptr<GameRecorder>& recorder);
