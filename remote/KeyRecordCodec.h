#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "game/RemoteKeyMessage.h"

// The wire form of a key record on the channel: its three words, each
// little-endian, 12 bytes in all. The channel decodes what arrives, vordex-send
// encodes what it sends.
inline constexpr std::size_t kKeyRecordBytes = sizeof(RemoteKeyMessage);

[[nodiscard]] std::array<std::byte, kKeyRecordBytes> EncodeKeyRecord(const RemoteKeyMessage& record);
// A record only from exactly 12 bytes.
[[nodiscard]] std::optional<RemoteKeyMessage> DecodeKeyRecord(std::span<const std::byte> bytes);
