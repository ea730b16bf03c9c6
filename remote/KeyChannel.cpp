#include "remote/KeyChannel.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/ChannelDirectory.h"
#include "platform/MessageChannel.h"

namespace {

constexpr std::size_t kRecordSize = sizeof(RemoteKeyMessage);

[[nodiscard]] uint32_t LittleEndianWord(const std::byte* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

}  // namespace

struct KeyChannel::Impl {
  std::optional<MessageChannel> channel;
};

KeyChannel::KeyChannel() : impl_(std::make_unique<Impl>()) {}
KeyChannel::~KeyChannel() = default;

std::string KeyChannel::NameFor(int player) {
  const ChannelDirectory directory = ChannelDirectory::Find();
  if (!directory.Usable()) return {};
  const char* variable = std::getenv(kBaseNameVariable);
  const std::string_view base = variable != nullptr ? variable : "";
  const bool plain = !base.empty() && base.find('/') == std::string_view::npos;
  return directory.path + "/" + std::string(plain ? base : kBaseName) + static_cast<char>('0' + player);
}

std::string KeyChannel::NameError() { return ChannelDirectory::Find().error; }

void KeyChannel::Open() {
  if (impl_->channel) return;
  if (const ChannelDirectory directory = ChannelDirectory::Find(); !directory.Usable()) {
    std::fprintf(stderr, "vordex: no key channel: %s\n", directory.error.c_str());
    return;
  }
  for (const int player : {1, 2}) {
    impl_->channel = MessageChannel::Open(NameFor(player));
    if (impl_->channel) {
      playerNumber_ = player;
      return;
    }
  }
}

std::optional<RemoteKeyMessage> KeyChannel::Poll() {
  if (!impl_->channel) return std::nullopt;
  std::array<std::byte, kRecordSize> buffer{};
  const std::optional<std::size_t> length = impl_->channel->Read(buffer);
  if (length != kRecordSize) return std::nullopt;
  return RemoteKeyMessage{LittleEndianWord(&buffer[0]), LittleEndianWord(&buffer[4]),
                          LittleEndianWord(&buffer[8])};
}
