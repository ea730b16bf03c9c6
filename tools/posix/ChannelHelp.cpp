/*
 * Returns the POSIX wording as a string literal, so the pointer stays valid for the whole run and
 * can be fetched during static initialisation, as vordex-send's parser does.
 */
#include "tools/ChannelHelp.h"

const char* ChannelHelp() {
  return R"(The game takes at most one message per tick; a sender that is faster waits
while the queue is full. Only processes of the same user reach the game.
Channel of player N: the AF_UNIX datagram socket $XDG_RUNTIME_DIR/vordex/ServerGameN,
or /tmp/vordex-UID/ServerGameN where XDG_RUNTIME_DIR is unset or not the
user's own; the directory is the user's alone (mode 0700), so no other user
can take the names or send to them. The environment variable
VORDEX_CHANNEL_BASE replaces ServerGame (for tests).
)";
}
