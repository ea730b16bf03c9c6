#pragma once

// The paragraph of vordex-send's help that says where the channels are and
// who reaches them, on this system.
[[nodiscard]] const char* ChannelHelp();
