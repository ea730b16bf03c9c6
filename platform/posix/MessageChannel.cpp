#include "platform/MessageChannel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <utility>

namespace {

// A flood of datagrams from other users must not keep one read busy for long.
constexpr int kMaxDropsPerRead = 64;

// The address of a socket path, NUL-terminated within sun_path.
struct SocketAddress {
  sockaddr_un address{};
  socklen_t length = 0;
};

[[nodiscard]] std::optional<SocketAddress> MakeAddress(const std::string& name) {
  SocketAddress result;
  if (name.empty() || name.size() + 1 > sizeof(result.address.sun_path) || name.find('\0') != std::string::npos) {
    return std::nullopt;
  }
  result.address.sun_family = AF_UNIX;
  std::memcpy(result.address.sun_path, name.data(), name.size());
  result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
  return result;
}

[[nodiscard]] std::string LockNameOf(const std::string& name) { return name + ".lock"; }

// The lock of the name, held for the life of the channel; -1 while another live
// process holds it. The lock file is removed by its holder on close, so a lock
// taken on a file that was just removed is let go and taken again on the new one.
[[nodiscard]] int TakeLock(const std::string& name) {
  const std::string lockName = LockNameOf(name);
  for (;;) {
    const int fd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return -1;
    }
    struct stat open {
    }, named{};
    if (::fstat(fd, &open) == 0 && ::lstat(lockName.c_str(), &named) == 0 && open.st_ino == named.st_ino &&
        open.st_dev == named.st_dev) {
      return fd;
    }
    ::close(fd);
  }
}

// Sender's credentials are those of this process's real user.
[[nodiscard]] bool FromOurUser(msghdr& header) {
  for (cmsghdr* control = CMSG_FIRSTHDR(&header); control != nullptr; control = CMSG_NXTHDR(&header, control)) {
    if (control->cmsg_level == SOL_SOCKET && control->cmsg_type == SCM_CREDENTIALS &&
        control->cmsg_len >= CMSG_LEN(sizeof(ucred))) {
      ucred credentials{};
      std::memcpy(&credentials, CMSG_DATA(control), sizeof(credentials));
      return credentials.uid == getuid();
    }
  }
  return false;
}

}  // namespace

// The socket and the lock of the name. The files go while the lock is still
// held, so no newcomer's socket is removed.
struct MessageChannel::Held {
  Held(int socket, int lockFile, std::string path) : fd(socket), lock(lockFile), name(std::move(path)) {}
  ~Held() {
    unlink(name.c_str());
    unlink(LockNameOf(name).c_str());
    close(fd);
    close(lock);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;

  int fd;
  int lock;
  std::string name;
};

MessageChannel::MessageChannel(std::unique_ptr<Held> held) : held_(std::move(held)) {}
MessageChannel::MessageChannel(MessageChannel&& other) noexcept = default;
MessageChannel& MessageChannel::operator=(MessageChannel&& other) noexcept = default;
MessageChannel::~MessageChannel() = default;

std::optional<MessageChannel> MessageChannel::Open(const std::string& name) {
  const std::optional<SocketAddress> address = MakeAddress(name);
  if (!address) return std::nullopt;
  const int lock = TakeLock(name);
  if (lock < 0) return std::nullopt;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  // Credentials must be on before the name is bound, so no datagram arrives
  // without them. A socket file at the name is a dead holder's: we hold the lock.
  const int on = 1;
  if (fd < 0 || setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof(on)) != 0 ||
      (unlink(name.c_str()) != 0 && errno != ENOENT) ||
      bind(fd, reinterpret_cast<const sockaddr*>(&address->address), address->length) != 0) {
    if (fd >= 0) close(fd);
    unlink(LockNameOf(name).c_str());
    close(lock);
    return std::nullopt;
  }
  chmod(name.c_str(), 0600);
  return MessageChannel(std::make_unique<Held>(fd, lock, name));
}

int MessageChannel::FileDescriptor() const { return held_ ? held_->fd : -1; }

std::optional<std::size_t> MessageChannel::Read(std::span<std::byte> buffer) {
  if (!held_) return std::nullopt;
  const int fd = held_->fd;
  for (int drops = 0; drops < kMaxDropsPerRead; ++drops) {
    iovec data{buffer.data(), buffer.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
    msghdr header{};
    header.msg_iov = &data;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof(control);
    const ssize_t length = recvmsg(fd, &header, MSG_DONTWAIT | MSG_TRUNC | MSG_CMSG_CLOEXEC);
    if (length < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (FromOurUser(header)) return static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

SendResult SendMessage(const std::string& name, std::span<const std::byte> message) {
  const std::optional<SocketAddress> address = MakeAddress(name);
  if (!address) return SendResult::Failed;
  const int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return SendResult::Failed;
  ssize_t sent = 0;
  do {
    sent = sendto(fd, message.data(), message.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                  reinterpret_cast<const sockaddr*>(&address->address), address->length);
  } while (sent < 0 && errno == EINTR);
  const int error = errno;
  close(fd);
  if (sent >= 0) return SendResult::Sent;
  switch (error) {
    case ECONNREFUSED:
    case ENOENT:
      return SendResult::NoReceiver;
    case EAGAIN:
      return SendResult::WouldBlock;
    default:
      return SendResult::Failed;
  }
}
