#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>

// A local, receive-only message channel standing in for the platform's mailslot:
// an AF_UNIX datagram socket bound to a path (the name), with a lock file
// "<name>.lock" beside it. Opening fails while another live process holds the
// lock; a socket left by a process that died is taken over, and one that
// closes removes its files. Messages stay whole and in order; reads never wait.
// Who may bind or send is the directory's business (see ChannelDirectory);
// still, only datagrams from processes of the same user are delivered, others
// are read and dropped.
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
  // Readable when a datagram waits, for an event loop to watch.
  [[nodiscard]] int FileDescriptor() const { return fd_; }

 private:
  MessageChannel(int fd, int lock, std::string name) : fd_(fd), lock_(lock), name_(std::move(name)) {}
  void Close();

  int fd_ = -1;
  int lock_ = -1;
  std::string name_;
};

enum class SendResult { Sent, NoReceiver, WouldBlock, Failed };

// Sends one whole datagram to the channel of that name, without waiting; a
// name this user may not reach (another user's directory) is Failed.
[[nodiscard]] SendResult SendMessage(const std::string& name, std::span<const std::byte> message);
