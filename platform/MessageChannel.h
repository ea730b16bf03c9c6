#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

// A local, receive-only message channel standing in for the platform's mailslot:
// an AF_UNIX datagram socket in the abstract namespace. Opening fails while
// another live process holds the name; the name goes away with the process;
// messages stay whole and in order; reads never wait. Only datagrams from
// processes of the same user are delivered; others are read and dropped.
class MessageChannel {
 public:
  // nullopt when the name is held or the socket cannot be made.
  [[nodiscard]] static std::optional<MessageChannel> Open(const std::string& name);
  MessageChannel(MessageChannel&& other) noexcept;
  MessageChannel& operator=(MessageChannel&& other) noexcept;
  ~MessageChannel();

  // Takes at most one message; returns its whole length (which may exceed the
  // buffer: the rest is dropped), or nullopt when none is waiting. Datagrams of
  // other users ahead of it are dropped on the way, at most 64 per call (then
  // nullopt), so a flood cannot hold up the tick.
  [[nodiscard]] std::optional<std::size_t> Read(std::span<std::byte> buffer);

 private:
  explicit MessageChannel(int fd) : fd_(fd) {}
  int fd_ = -1;
};

enum class SendResult { Sent, NoReceiver, WouldBlock, Failed };

// Sends one whole datagram to the channel of that name, without waiting.
[[nodiscard]] SendResult SendMessage(const std::string& name, std::span<const std::byte> message);
