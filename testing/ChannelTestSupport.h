/*
 * Gives tests unique socket names, byte buffers of one repeated value, and comparison and printing
 * of RemoteKeyMessage.
 */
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
  // The process id separates programs running at once and the counter separates calls: the first
  // call in process 42 with tag "a" gives "vordex-test-42-1-a".
  return "vordex-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" + tag;
}

inline std::vector<std::byte> Bytes(std::size_t length, uint8_t fill) {
  return std::vector<std::byte>(length, static_cast<std::byte>(fill));
}

inline bool operator==(const RemoteKeyMessage& a, const RemoteKeyMessage& b) {
  return a.Message == b.Message && a.KeyCode == b.KeyCode && a.KeyData == b.KeyData;
}

inline void PrintTo(const RemoteKeyMessage& message, std::ostream* out) {
  *out << "{" << message.Message << ", 0x" << std::hex << message.KeyCode << std::dec << ", " << message.KeyData << "}";
}
