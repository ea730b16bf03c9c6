#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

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

constexpr std::string_view kTemporaryMark = ".tmp-";

// A name no other process and no earlier call of this one uses: "<path>.tmp-<pid>-<n>".
[[nodiscard]] std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// The writer's process id in a temporary name of the file named base, or 0.
[[nodiscard]] pid_t WriterOf(std::string_view entry, std::string_view base) {
  if (!entry.starts_with(base) || !entry.substr(base.size()).starts_with(kTemporaryMark)) return 0;
  entry.remove_prefix(base.size() + kTemporaryMark.size());
  pid_t pid = 0;
  std::size_t i = 0;
  for (; i < entry.size() && entry[i] >= '0' && entry[i] <= '9' && pid < 100'000'000; ++i) {
    pid = pid * 10 + (entry[i] - '0');
  }
  return i < entry.size() && entry[i] == '-' ? pid : 0;
}

// A writer killed between naming its temporary file and renaming it leaves the
// file behind; the next save removes those whose writer is gone, so they never pile up.
void RemoveStaleTemporaries(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(DirectoryOf(path).c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t writer = WriterOf(entry->d_name, base);
    if (writer > 0 && writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH) {
      ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
  }
  ::closedir(dir);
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
  RemoveStaleTemporaries(path);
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
