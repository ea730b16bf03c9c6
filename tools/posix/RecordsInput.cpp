/*
 * Works out the default records file from the environment and reads a file or standard input with
 * plain POSIX calls. ReadRecordsInput holds its input in a Descriptor, so a file it opened is
 * closed on a throw as on a return.
 */
#include "tools/RecordsInput.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "records/Records.h"

namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    // Descriptor 0 is what ReadRecordsInput passes for standard input, so it stays open; the -1 of
    // a failed open is skipped too.
    if (fd_ > 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  [[nodiscard]] int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

// The game's data directory, as vordex-play makes it: XDG_DATA_HOME when it is
// an absolute path (the base directory rules ignore a relative one), else
// ~/.local/share.
std::string DefaultRecordsFile() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data != nullptr && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    // An unset or empty HOME sends the lookup to the password database; if that has no entry
    // either, base becomes "/.local/share".
    const passwd* user = home == nullptr || home[0] == '\0' ? ::getpwuid(::getuid()) : nullptr;
    base = std::string(user != nullptr ? user->pw_dir : home != nullptr ? home : "") + "/.local/share";
  }
  return base + "/vordex/" + kRecordsFile;
}

const char* DefaultRecordsFileHelp() {
  return R"(                one in the game's data directory,
                ${XDG_DATA_HOME:-~/.local/share}/vordex/records.dat, where
                vordex-play and make run start the game)
)";
}

std::size_t ReadRecordsInput(const std::string& path, const std::string& file, std::span<std::byte> buffer) {
  const bool standardInput = path == "-";
  const Descriptor in(standardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (in.Get() < 0) {
    if (errno == ENOENT)
      throw ReadError{"no records yet: " + file + " does not exist (the game makes it at its first start)"};
    throw ReadError{"cannot read " + file + ": " + std::strerror(errno)};
  }
  struct stat info {};
  // Linux lets a directory be opened for reading, so without this check the failure would come
  // only from read.
  if (::fstat(in.Get(), &info) == 0 && S_ISDIR(info.st_mode)) throw ReadError{file + " is a directory"};
  std::size_t total = 0;
  // A pipe may deliver less than was asked, so reading goes on until the buffer is full or read
  // returns 0 at the end.
  while (total < buffer.size()) {
    const ssize_t got = ::read(in.Get(), buffer.data() + total, buffer.size() - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ReadError{"cannot read " + file + ": " + std::strerror(errno)};
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
  }
  return total;
}
