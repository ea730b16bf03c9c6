#pragma once

#include <cstdint>

// One key event from another process: three little-endian 32-bit words.
struct RemoteKeyMessage {
  uint32_t Message = 0;  // 256 key down, 257 key up, anything else: no key action
  uint32_t KeyCode = 0;  // virtual-key code
  uint32_t KeyData = 0;  // handed on, never used
};
static_assert(sizeof(RemoteKeyMessage) == 12);

constexpr uint32_t kWmKeyDown = 0x100;
constexpr uint32_t kWmKeyUp = 0x101;
