/*
 * Carries datagrams between processes of one user over Unix sockets with Linux abstract names,
 * which leave no file behind. Open binds a name, Read returns datagrams whose kernel-attached
 * credentials match this user, and SendMessage uses a short-lived unbound socket for each message.
 * Both ends build the address with MakeAddress, so a name means the same to each. Neither reading
 * nor sending waits: an empty queue or a full one is reported at once.
 */
#include "platform/MessageChannel.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// A flood of datagrams from other users must not keep one read busy for long.
constexpr int kMaxDropsPerRead = 64;

// The address of an abstract name: a leading NUL, then the name's bytes, with
// no terminator; the length says where the name ends.
struct AbstractAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

[[nodiscard]] std::optional<AbstractAddress> MakeAddress(const std::string& name) {
  AbstractAddress result;
  // The leading NUL takes one byte of sun_path, so the longest name is one byte shorter than that
  // array.
  if (name.empty() || name.size() + 1 > sizeof(result.address.sun_path)) return std::nullopt;
  result.address.sun_family = AF_UNIX;
  result.address.sun_path[0] = '\0';
  std::memcpy(result.address.sun_path + 1, name.data(), name.size());
  // Trailing bytes would count as part of an abstract name, so the length must be exact: 5 name
  // bytes give 2 + 1 + 5 = 8.
  result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  return result;
}

// Sender's credentials are those of this process's real user.
[[nodiscard]] bool FromOurUser(msghdr& header) {
  for (cmsghdr* control = CMSG_FIRSTHDR(&header); control != nullptr;
       control = CMSG_NXTHDR(&header, control)) {
    if (control->cmsg_level == SOL_SOCKET && control->cmsg_type == SCM_CREDENTIALS &&
        control->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
      ucred credentials{};
      // Copied out, since control data need not be aligned for a ucred.
      std::memcpy(&credentials, CMSG_DATA(control), sizeof(credentials));
      return credentials.uid == getuid();
    }
  }
  // A datagram without credentials counts as foreign.
  return false;
}

}  // namespace

std::optional<MessageChannel> MessageChannel::Open(const std::string& name) {
  const std::optional<AbstractAddress> address = MakeAddress(name);
  if (!address) return std::nullopt;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  // Credentials must be on before the name is bound, so no datagram arrives without them.
  const int on = 1;
  if (setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0 ||
      bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0) {
    // No MessageChannel owns the descriptor yet, so it must be closed here, as when the name is
    // already bound.
    close(fd);
    return std::nullopt;
  }
  return MessageChannel(fd);
}

// The source is left with -1, so the descriptor is closed once.
MessageChannel::MessageChannel(MessageChannel&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

MessageChannel& MessageChannel::operator=(MessageChannel&& other) noexcept {
  // Without this test a self-move would close the channel's own socket.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

MessageChannel::~MessageChannel() {
  if (fd_ >= 0) close(fd_);
}

std::optional<std::size_t> MessageChannel::Read(std::span<std::byte> buffer) {
  if (fd_ < 0) return std::nullopt;
  // An interrupted call uses up a pass too, so the loop is bounded in every case.
  for (int drops = 0; drops < kMaxDropsPerRead; ++drops) {
    iovec data{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    // Built anew for each pass, because recvmsg overwrites the control length.
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    // MSG_TRUNC returns the datagram's real length: 100 bytes read into a 64-byte buffer give 100
    // with 64 stored, so the caller must compare the result with its buffer size.
    const ssize_t length = recvmsg(fd_, &header, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
    if (length < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    // A foreign datagram is already off the queue, so going round again drops it.
    if (FromOurUser(header)) return static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

SendResult SendMessage(const std::string& name, std::span<const std::byte> message) {
  const std::optional<AbstractAddress> address = MakeAddress(name);
  if (!address) return SendResult::Failed;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return SendResult::Failed;
  ssize_t sent = 0;
  do {
    sent = sendto(fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                  reinterpret_cast<const sockaddr*>(&address->address), address->length);
  } while (sent < 0 && errno == EINTR);
  // Saved first, because close may change errno.
  const int error = errno;
  close(fd);
  if (sent >= 0) return SendResult::Sent;
  switch (error) {
    // Nobody has the name bound.
    case ECONNREFUSED:
    case ENOENT:
      return SendResult::NoReceiver;
    // The receiver's queue is full; a later try may succeed.
    case EAGAIN:
      return SendResult::WouldBlock;
    default:
      return SendResult::Failed;
  }
}
