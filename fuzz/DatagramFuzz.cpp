// One datagram of any length on the key channel. Only a datagram of exactly 12
// bytes is a key record; any other is consumed whole and never holds up the
// record sent behind it. Built as fuzz-datagram-play (VORDEX_FUZZ_PLAY), a
// game then polls the same datagram once per tick.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>

#include <unistd.h>

#include "fuzz/FuzzWorkDir.h"
#include "game/RemoteKeyMessage.h"
#include "headless/HeadlessHost.h"
#include "platform/MessageChannel.h"
#include "remote/KeyChannel.h"

namespace {

constexpr RemoteKeyMessage kBehind{0x101, 0x25, 0x12345678};

KeyChannel& Channel() {
  static KeyChannel* channel = [] {
    // A base name of this process only, so a running game or a test never meets it.
    // The socket sits in the user's channel directory, in memory (/run/user or /tmp).
    const std::string base = "vordex-fuzz-" + std::to_string(getpid()) + "-";
    setenv(KeyChannel::kBaseNameVariable, base.c_str(), 1);
    auto* opened = new KeyChannel;  // lives as long as the process, like the game's
    opened->Open();
    FuzzCheck(opened->PlayerNumber() == 1, "the fuzz channel could not be opened");
    return opened;
  }();
  return *channel;
}

bool Send(std::span<const std::byte> bytes) {
  return SendMessage(KeyChannel::NameFor(1).value(), bytes) == SendResult::Sent;
}

uint32_t WordAt(std::span<const uint8_t> bytes, std::size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
         static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

void CheckPoll(std::span<const uint8_t> input) {
  KeyChannel& channel = Channel();
  if (!Send(std::as_bytes(input))) return;  // too long for one datagram: never delivered
  FuzzCheck(Send(std::as_bytes(std::span(&kBehind, 1))), "the record behind could not be sent");
  const std::optional<RemoteKeyMessage> first = channel.Poll();
  FuzzCheck(first.has_value() == (input.size() == sizeof(RemoteKeyMessage)),
            "a record came from a datagram that is not 12 bytes, or none from one that is");
  if (first) {
    FuzzCheck(
        first->Message == WordAt(input, 0) && first->KeyCode == WordAt(input, 4) && first->KeyData == WordAt(input, 8),
        "the record's words are not the datagram's little-endian words");
  }
  const std::optional<RemoteKeyMessage> second = channel.Poll();
  FuzzCheck(second && std::memcmp(&*second, &kBehind, sizeof kBehind) == 0,
            "the record behind the datagram did not come next");
  FuzzCheck(!channel.Poll().has_value(), "the channel delivered more than was sent");
}

#ifdef VORDEX_FUZZ_PLAY

void PlayWithDatagram(std::span<const uint8_t> input) {
  KeyChannel& channel = Channel();
  HeadlessHost::Options options;
  options.drawing = false;
  options.records = false;
  options.keySource = [&channel] { return channel.Poll(); };
  HeadlessHost host(options);
  for (int i = 0; i < 3; ++i) {
    if (!Send(std::as_bytes(input))) return;
  }
  host.RunUntilTimer1(12);
  while (channel.Poll()) {
  }
}

#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir::Enter();
  const std::span<const uint8_t> input(data, size);
  CheckPoll(input);
#ifdef VORDEX_FUZZ_PLAY
  PlayWithDatagram(input);
#endif
  return 0;
}
