#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace {

// Closes on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  [[nodiscard]] int Get() const { return fd_; }
  [[nodiscard]] bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

[[nodiscard]] std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

[[nodiscard]] bool WriteAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

// A name no other process and no earlier call of this one uses.
[[nodiscard]] std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

[[nodiscard]] bool SyncDirectory(const std::string& directory) {
  const Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.Get() >= 0 && ::fsync(dir.Get()) == 0;
}

// An unnamed file in the directory (O_TMPFILE): a kill before it is linked leaves nothing.
[[nodiscard]] bool WriteUnnamed(const std::string& path, const std::string& temporary,
                                std::span<const std::byte> bytes, bool durable) {
  Descriptor file(::open(DirectoryOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (file.Get() < 0) return false;
  if (!WriteAll(file.Get(), bytes) || (durable && ::fsync(file.Get()) != 0)) return false;
  const std::string self = "/proc/self/fd/" + std::to_string(file.Get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) != 0) return false;
  return file.Close();
}

[[nodiscard]] bool WriteNamed(const std::string& temporary, std::span<const std::byte> bytes, bool durable) {
  Descriptor file(::open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
  if (file.Get() < 0) return false;
  const bool written = WriteAll(file.Get(), bytes) && (!durable || ::fsync(file.Get()) == 0);
  return file.Close() && written;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes, bool durable) {
  if (path.empty()) return false;
  const std::string temporary = TemporaryName(path);
  // A file system without unnamed files gets a named temporary file instead.
  const bool written =
      WriteUnnamed(path, temporary, bytes, durable) || WriteNamed(temporary, bytes, durable);
  if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return !durable || SyncDirectory(DirectoryOf(path));
}

long ReadFileInto(const std::string& path, std::span<std::byte> buffer) {
  // Non-blocking open, so a FIFO in the file's place cannot hang the caller.
  const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (file.Get() < 0) return -1;
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  std::size_t total = 0;
  while (total < buffer.size()) {
    const ssize_t got = ::read(file.Get(), buffer.data() + total, buffer.size() - total);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    total += static_cast<std::size_t>(got);
  }
  return static_cast<long>(total);
}
