/*
 * Receives key records from a message channel whose name is built from a directory, a base name
 * and the player's digit. Until Open succeeds, Poll and FileDescriptor give only their empty
 * answers; the first name that opens fixes the player number.
 */
#include "remote/KeyChannel.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/ChannelDirectory.h"
#include "platform/MessageChannel.h"
#include "remote/KeyRecordCodec.h"

struct KeyChannel::Impl {
  std::optional<MessageChannel> channel;
};

// The unique_ptr needs the complete Impl to destroy it, so constructor and destructor are defined
// here, after the struct.
KeyChannel::KeyChannel() : impl_(std::make_unique<Impl>()) {}
KeyChannel::~KeyChannel() = default;

std::optional<std::string> KeyChannel::NameFor(int player) {
  const ChannelDirectory directory = ChannelDirectory::Find();
  if (!directory.Usable()) return std::nullopt;
  const char* variable = std::getenv(kBaseNameVariable);
  const std::string_view base = variable != nullptr ? variable : "";
  const bool plain = !base.empty() && base.find('/') == std::string_view::npos;
  // One digit is appended, so player must be 0 to 9: player 2 with the default base gives
  // "ServerGame2".
  return directory.NameOf(std::string(plain ? base : kBaseName) + static_cast<char>('0' + player));
}

std::string KeyChannel::NameError() { return ChannelDirectory::Find().error; }

void KeyChannel::Open() {
  if (impl_->channel) return;
  if (const ChannelDirectory directory = ChannelDirectory::Find(); !directory.Usable()) {
    std::fprintf(stderr, "vordex: no key channel: %s\n", directory.error.c_str());
    return;
  }
  for (const int player : {1, 2}) {
    const std::optional<std::string> name = NameFor(player);
    if (name) impl_->channel = MessageChannel::Open(*name);
    if (impl_->channel) {
      playerNumber_ = player;
      return;
    }
  }
}

std::optional<RemoteKeyMessage> KeyChannel::Poll() {
  if (!impl_->channel) return std::nullopt;
  // A longer datagram is read cut to the buffer, and its length says so.
  std::array<std::byte, kKeyRecordBytes> buffer{};
  const std::optional<std::size_t> length = impl_->channel->Read(buffer);
  // An empty optional also compares unequal, so no message and a wrong length both end here.
  if (length != kKeyRecordBytes) return std::nullopt;
  return DecodeKeyRecord(buffer);
}

int KeyChannel::FileDescriptor() const { return impl_->channel ? impl_->channel->FileDescriptor() : -1; }
