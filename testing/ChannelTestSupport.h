#pragma once

#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "game/RemoteKeyMessage.h"

// A socket name no other test, test run or real game uses.
inline std::string UniqueChannelName(const std::string& tag) {
  static int counter = 0;
  return "vordex-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + tag;
}

inline std::vector<std::byte> Bytes(std::size_t length, uint8_t fill) {
  return std::vector<std::byte>(length, static_cast<std::byte>(fill));
}

// The wire form: three little-endian words.
inline std::array<std::byte, 12> Encode(const RemoteKeyMessage& message) {
  std::array<std::byte, 12> bytes{};
  const uint32_t words[3] = {message.Message, message.KeyCode, message.KeyData};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<std::byte>(words[i / 4] >> (8 * (i % 4)));
  }
  return bytes;
}

inline bool operator==(const RemoteKeyMessage& a, const RemoteKeyMessage& b) {
  return a.Message == b.Message && a.KeyCode == b.KeyCode && a.KeyData == b.KeyData;
}

inline void PrintTo(const RemoteKeyMessage& message, std::ostream* out) {
  *out << "{" << message.Message << ", 0x" << std::hex << message.KeyCode << std::dec << ", "
       << message.KeyData << "}";
}
