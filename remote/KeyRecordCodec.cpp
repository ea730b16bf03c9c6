/*
 * Converts a key record to and from its bytes with shifts, so the byte order does not depend on
 * the machine.
 */
#include "remote/KeyRecordCodec.h"

#include <cstdint>

namespace {

[[nodiscard]] uint32_t WordAt(std::span<const std::byte> bytes, std::size_t offset) {
  uint32_t word = 0;
  for (std::size_t i = 0; i < 4; ++i) word |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
  return word;
}

}  // namespace

std::array<std::byte, kKeyRecordBytes> EncodeKeyRecord(const RemoteKeyMessage& record) {
  std::array<std::byte, kKeyRecordBytes> bytes{};
  const std::array<uint32_t, 3> words{record.Message, record.KeyCode, record.KeyData};
  // Byte i comes from word i / 4, shifted right by 8 * (i % 4) bits: byte 6 is bits 16 to 23 of
  // KeyCode.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(words[i / 4] >> (8 * (i % 4)));
  return bytes;
}

std::optional<RemoteKeyMessage> DecodeKeyRecord(std::span<const std::byte> bytes) {
  if (bytes.size() != kKeyRecordBytes) return std::nullopt;
  return RemoteKeyMessage{WordAt(bytes, 0), WordAt(bytes, 4), WordAt(bytes, 8)};
}
