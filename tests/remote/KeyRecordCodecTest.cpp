/*
 * Pins the byte layout of a key record: three 32-bit words in twelve bytes, checked in both
 * directions against the same table. Input of another length must decode to nullopt.
 */
#include "remote/KeyRecordCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "testing/ChannelTestSupport.h"

namespace {

// Lets the tables below use plain numbers, since an int does not convert to std::byte without a
// cast.
std::vector<std::byte> BytesOf(std::initializer_list<int> values) {
  std::vector<std::byte> bytes;
  for (const int value : values) bytes.push_back(static_cast<std::byte>(value));
  return bytes;
}

// Each word least significant byte first, the words in their order.
TEST(KeyRecordCodec, EncodesAndDecodesThreeLittleEndianWords) {
  struct Case {
    RemoteKeyMessage record;
    std::vector<std::byte> bytes;
  };
  // High bits are covered on purpose: 0x80000000 must put 0x80 in the last byte of its word and
  // come back unchanged.
  const Case cases[] = {
      {{256, 0x25, 0}, BytesOf({0x00, 0x01, 0, 0, 0x25, 0, 0, 0, 0, 0, 0, 0})},
      {{257, 0x50, 0x01020304}, BytesOf({0x01, 0x01, 0, 0, 0x50, 0, 0, 0, 0x04, 0x03, 0x02, 0x01})},
      {{0xFFFFFFFF, 0x80000000, 0x7F}, BytesOf({0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0x80, 0x7F, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    const auto encoded = EncodeKeyRecord(c.record);
    EXPECT_EQ(std::vector<std::byte>(encoded.begin(), encoded.end()), c.bytes);
    EXPECT_EQ(DecodeKeyRecord(c.bytes), c.record);
  }
}

TEST(KeyRecordCodec, OnlyTwelveBytesAreARecord) {
  // Twenty-four bytes would hold two whole records, yet they are refused and not split.
  for (const std::size_t length : {0u, 1u, 11u, 13u, 24u}) {
    EXPECT_EQ(DecodeKeyRecord(Bytes(length, 0x01)), std::nullopt) << length << " bytes";
  }
}

}  // namespace
