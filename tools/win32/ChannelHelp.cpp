/*
 * Supplies the fixed help text that describes the game's message channel on Windows, a mailslot
 * for each player.
 */
#include "tools/ChannelHelp.h"

const char* ChannelHelp() {
  return R"(The game takes at most one message per tick; the others wait in the
channel in their order. Channel of player N: the mailslot
\\.\mailslot\ServerGameN of this machine, which only processes of the same
user may open. The environment variable VORDEX_CHANNEL_BASE replaces
ServerGame (for tests).
)";
}
