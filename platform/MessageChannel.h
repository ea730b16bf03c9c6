#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>

// A local, receive-only message channel: one name, one receiver, messages whole
// and in order, reads that never wait, opening that fails while another live
// process holds the name.
//
// On POSIX it stands in for the platform's mailslot: an AF_UNIX datagram socket
// bound to a path (the name), with a lock file "<name>.lock" beside it. A
// socket left by a process that died is taken over, and one that closes
// removes its files. Who may bind or send is the directory's business (see
// ChannelDirectory); still, only datagrams from processes of the same user are
// delivered, others are read and dropped.
//
// On Windows it is the mailslot itself (\\.\mailslot\NAME), made with the
// default security of the user's token, so other users' processes cannot
// open it; each message's size is asked first, and a message is read whole.
class MessageChannel {
 public:
  // nullopt when the name is held or the socket cannot be made.
  [[nodiscard]] static std::optional<MessageChannel> Open(const std::string& name);
  MessageChannel(MessageChannel&& other) noexcept;
  MessageChannel& operator=(MessageChannel&& other) noexcept;
  ~MessageChannel();
  MessageChannel(const MessageChannel&) = delete;
  MessageChannel& operator=(const MessageChannel&) = delete;

  // Takes at most one message; returns its whole length (which may exceed the
  // buffer: the rest is dropped), or nullopt when none is waiting. Datagrams of
  // other users ahead of it are dropped on the way, at most 64 per call (then
  // nullopt), so a flood cannot hold up the tick.
  [[nodiscard]] std::optional<std::size_t> Read(std::span<std::byte> buffer);
  // Readable when a datagram waits, for an event loop to watch; -1 where the
  // system's channel is no file descriptor (Windows: the tick polls it).
  [[nodiscard]] int FileDescriptor() const;

 private:
  // What the system holds open for the channel; each system defines its own.
  struct Held;
  explicit MessageChannel(std::unique_ptr<Held> held);

  std::unique_ptr<Held> held_;
};

enum class SendResult { Sent, NoReceiver, WouldBlock, Failed };

// Sends one whole datagram to the channel of that name, without waiting; a
// name this user may not reach (another user's directory) is Failed.
[[nodiscard]] SendResult SendMessage(const std::string& name, std::span<const std::byte> message);
