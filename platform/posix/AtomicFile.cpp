#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
  [[nodiscard]] bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }
  [[nodiscard]] int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// As the kernel counts them before it gives up with ELOOP.
constexpr int kMaxLinks = 40;
constexpr const char* kTemporarySuffix = ".vordex-tmp";

[[nodiscard]] FileOutcome Failed(FileOutcome::Kind kind, int error) { return {kind, error, 0}; }

[[nodiscard]] std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the kernel's protection of links in shared directories lets this
// process follow the link at path: a link of this user, or of the directory's
// owner, or one in a directory others may not write to. In a directory others
// may write to (sticky or not), anyone could have planted it.
[[nodiscard]] bool MayFollow(const std::string& path, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  struct stat directory {};
  if (::stat(DirectoryOf(path).c_str(), &directory) != 0) return false;
  return (directory.st_mode & S_IWOTH) == 0 || directory.st_uid == link.st_uid;
}

// Turns path into the name a chain of symbolic links ends at, which need not
// exist (a link to a file not yet made); path stays when it is no link. Fails
// with UnsafeLink for a link that may not be followed, and with failure (and
// its errno) when the chain is too long or a link cannot be read. end, when
// given, receives what the name it ends at is, or false when that is nothing.
[[nodiscard]] FileOutcome FollowLinks(std::string& path, FileOutcome::Kind failure,
                                      std::optional<struct stat>* end = nullptr) {
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat info {};
    const bool exists = ::lstat(path.c_str(), &info) == 0;
    if (!exists || !S_ISLNK(info.st_mode)) {
      if (end != nullptr) *end = exists ? std::optional(info) : std::nullopt;
      return {};
    }
    if (!MayFollow(path, info)) return Failed(FileOutcome::Kind::UnsafeLink, 0);
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length < 0) return Failed(failure, errno);
    if (length == static_cast<ssize_t>(sizeof target)) return Failed(failure, ENAMETOOLONG);
    const std::string next(target, static_cast<std::size_t>(length));
    path = next.starts_with('/') ? next : DirectoryOf(path) + "/" + next;
  }
  return Failed(failure, ELOOP);
}

// The process's umask, read without changing it (umask(2) would, for every thread).
[[nodiscard]] mode_t CurrentUmask() {
  static const mode_t mask = [] {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
      if (line.starts_with("Umask:")) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
    }
    return mode_t{022};
  }();
  return mask;
}

[[nodiscard]] bool WriteAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return true;
}

[[nodiscard]] bool LockExclusive(int fd, bool wait) {
  int result = 0;
  do {
    result = ::flock(fd, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  return result == 0;
}

// True while fd is the file at name (a writer that held the lock before us may
// have renamed it into place meanwhile).
[[nodiscard]] bool StillNamed(int fd, const std::string& name) {
  struct stat open {
  }, named{};
  return ::fstat(fd, &open) == 0 && ::lstat(name.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// The temporary file of target, opened and locked by this process: two games
// in one directory take turns, and the one that finds the name gone (renamed
// into place by the other) opens it anew. A lock held by another writer is
// polled for at most lockWait, so a save never hangs on it; so is a FIFO at
// the name, opened without waiting for a reader and refused. Created 0600, so
// nobody else can open it before it takes the final permission bits. -1 with
// errno set when it cannot be had (0: no regular file at the name).
[[nodiscard]] int OpenTemporary(const std::string& temporary, std::chrono::milliseconds lockWait) {
  constexpr std::chrono::milliseconds kPoll{5};
  const auto deadline = std::chrono::steady_clock::now() + lockWait;
  for (;;) {
    Descriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600));
    if (file.Get() < 0) return -1;
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
      static_cast<void>(file.Close());
      errno = 0;
      return -1;
    }
    if (LockExclusive(file.Get(), false)) {
      if (StillNamed(file.Get(), temporary)) return file.Release();
      continue;
    }
    const int error = errno;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      static_cast<void>(file.Close());
      errno = error;
      return -1;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

// What the old file had: owner and group where the process may set them (root,
// or a group of the user's), then the permission bits, which a change of owner
// may have cleared.
void TakeOwnershipAndMode(int fd, const struct stat* old) {
  if (old == nullptr) {
    static_cast<void>(::fchmod(fd, 0666 & ~CurrentUmask()));
    return;
  }
  struct stat now {};
  if (::fstat(fd, &now) == 0 && (now.st_uid != old->st_uid || now.st_gid != old->st_gid)) {
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
      // Not allowed to give the file away: keep at least the group, where it is one of ours.
      const int groupKept = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
      static_cast<void>(groupKept);
    }
  }
  static_cast<void>(::fchmod(fd, old->st_mode & 07777));
}

[[nodiscard]] bool SyncDirectory(const std::string& directory) {
  const Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.Get() >= 0 && ::fsync(dir.Get()) == 0;
}

// Whether a file at target (no link: the links were followed) may be
// replaced: nothing there, or a regular file this user may read and write. old
// receives what is there.
[[nodiscard]] FileOutcome MayReplace(const std::string& target, struct stat& old, bool& exists) {
  exists = ::lstat(target.c_str(), &old) == 0;
  if (!exists) return errno == ENOENT ? FileOutcome{} : Failed(FileOutcome::Kind::CannotWrite, errno);
  if (!S_ISREG(old.st_mode)) return Failed(FileOutcome::Kind::CannotWrite, 0);
  if (::faccessat(AT_FDCWD, target.c_str(), R_OK, AT_EACCESS) != 0) return Failed(FileOutcome::Kind::CannotRead, errno);
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return Failed(FileOutcome::Kind::CannotWrite, errno);
  return {};
}

// What tells the file at a name from another one, or from itself changed: its
// inode, its size and its modification time.
struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  explicit Identity(const struct stat& info)
      : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim) {}
  [[nodiscard]] bool operator==(const Identity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
};

// The replace of target, whose links were followed. written receives what the
// new file is, as it was renamed into place.
[[nodiscard]] FileOutcome Replace(const std::string& target, std::span<const std::byte> bytes, bool durable,
                                  std::chrono::milliseconds lockWait, struct stat& written) {
  struct stat old {};
  bool exists = false;
  if (const FileOutcome allowed = MayReplace(target, old, exists); !allowed.Done()) return allowed;

  const std::string temporary = TemporaryNameFor(target);
  Descriptor file(OpenTemporary(temporary, lockWait));
  if (file.Get() < 0) return Failed(FileOutcome::Kind::CannotWrite, errno);
  bool replaced = ::ftruncate(file.Get(), 0) == 0;
  if (replaced) {
    TakeOwnershipAndMode(file.Get(), exists ? &old : nullptr);
    replaced = WriteAll(file.Get(), bytes) && (!durable || ::fsync(file.Get()) == 0) &&
               ::fstat(file.Get(), &written) == 0 && ::rename(temporary.c_str(), target.c_str()) == 0;
  }
  if (!replaced) {
    const int error = errno;
    ::unlink(temporary.c_str());  // still ours: the lock is held until the descriptor closes
    return Failed(FileOutcome::Kind::CannotWrite, error);
  }
  if (!file.Close() || (durable && !SyncDirectory(DirectoryOf(target)))) {
    return Failed(FileOutcome::Kind::CannotWrite, errno);
  }
  return {};
}

// What this process last wrote at each path through WriteFileAtomicallyIfChanged.
struct LastWritten {
  std::vector<std::byte> bytes;
  Identity identity;
};

struct WrittenFiles {
  std::mutex mutex;
  std::map<std::string, LastWritten> files;
};

WrittenFiles& TheWrittenFiles() {
  static WrittenFiles written;
  return written;
}

// now: what the file is, as the links were followed to it.
[[nodiscard]] bool StillAsWritten(const std::optional<struct stat>& now, std::span<const std::byte> bytes,
                                  const LastWritten& last) {
  // memcmp: the element-wise compare of std::byte is not vectorised, and the snapshot is 48,000 bytes.
  return now && Identity(*now) == last.identity && bytes.size() == last.bytes.size() &&
         (bytes.empty() || std::memcmp(bytes.data(), last.bytes.data(), bytes.size()) == 0);
}

}  // namespace

std::string FileOutcome::Reason() const {
  if (kind == Kind::UnsafeLink) return "a link of another user in a directory others may write to";
  if (kind == Kind::CannotWrite && error == EWOULDBLOCK) return "another process holds its temporary file";
  return error == 0 ? "not a regular file" : std::strerror(error);
}

std::string TemporaryNameFor(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, start) + "." + path.substr(start) + kTemporarySuffix;
}

FileOutcome WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes, bool durable,
                                std::chrono::milliseconds lockWait) {
  if (path.empty()) return Failed(FileOutcome::Kind::CannotWrite, ENOENT);
  std::string target = path;
  if (const FileOutcome followed = FollowLinks(target, FileOutcome::Kind::CannotWrite); !followed.Done()) {
    return followed;
  }
  struct stat written {};
  return Replace(target, bytes, durable, lockWait, written);
}

FileOutcome WriteFileAtomicallyIfChanged(const std::string& path, std::span<const std::byte> bytes, bool durable,
                                         std::chrono::milliseconds lockWait) {
  if (path.empty()) return Failed(FileOutcome::Kind::CannotWrite, ENOENT);
  WrittenFiles& memory = TheWrittenFiles();
  const std::lock_guard lock(memory.mutex);
  const auto last = memory.files.find(path);
  std::string target = path;
  std::optional<struct stat> now;
  FileOutcome outcome = FollowLinks(target, FileOutcome::Kind::CannotWrite, &now);
  if (outcome.Done() && last != memory.files.end() && StillAsWritten(now, bytes, last->second)) return outcome;
  struct stat written {};
  if (outcome.Done()) outcome = Replace(target, bytes, durable, lockWait, written);
  if (!outcome.Done()) {
    if (last != memory.files.end()) memory.files.erase(last);
    return outcome;
  }
  memory.files.insert_or_assign(path, LastWritten{{bytes.begin(), bytes.end()}, Identity(written)});
  return outcome;
}

FileOutcome ReadFileInto(const std::string& path, std::span<std::byte> buffer) {
  std::string target = path;
  if (const FileOutcome followed = FollowLinks(target, FileOutcome::Kind::CannotRead); !followed.Done()) {
    return followed;
  }
  // Non-blocking open, so a FIFO in the file's place cannot hang the caller;
  // no link is followed that FollowLinks has not let through.
  const Descriptor file(::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
  if (file.Get() < 0) {
    return Failed(errno == ENOENT ? FileOutcome::Kind::Missing : FileOutcome::Kind::CannotRead, errno);
  }
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) return Failed(FileOutcome::Kind::CannotRead, errno);
  if (!S_ISREG(info.st_mode)) return Failed(FileOutcome::Kind::CannotRead, 0);
  FileOutcome outcome;
  while (outcome.bytes < buffer.size()) {
    const ssize_t got = ::read(file.Get(), buffer.data() + outcome.bytes, buffer.size() - outcome.bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(FileOutcome::Kind::CannotRead, errno);
    if (got == 0) break;
    outcome.bytes += static_cast<std::size_t>(got);
  }
  return outcome;
}

void RemoveLeftoverTemporary(const std::string& path) {
  std::string target = path;
  if (!FollowLinks(target, FileOutcome::Kind::CannotWrite).Done()) return;
  const std::string temporary = TemporaryNameFor(target);
  const Descriptor file(::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // Locked: a live game is writing it and renames it into place in a moment.
  if (file.Get() >= 0 && LockExclusive(file.Get(), false) && StillNamed(file.Get(), temporary)) {
    ::unlink(temporary.c_str());
  }
}
