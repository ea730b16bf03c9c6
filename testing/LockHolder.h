#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/AtomicFile.h"

// Another process holding the lock of a file's temporary, as a second game
// saving the same file does (or `flock .NAME.vordex-tmp sleep 6`): a child
// that takes the lock, holds it until it is let go or limit has passed (so a
// game that waits for it cannot hang its caller for ever), and ends.
class LockHolder {
 public:
  LockHolder(const std::string& file, std::chrono::milliseconds limit) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    if (::pipe(release_) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release_[1]);
      const int fd = ::open(TemporaryNameFor(file).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      const ssize_t told = ::write(ready[1], "x", 1);
      static_cast<void>(told);
      pollfd letGo{release_[0], POLLIN, 0};
      ::poll(&letGo, 1, static_cast<int>(limit.count()));
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release_[0]);
    char byte = 0;
    holding_ = pid_ > 0 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  [[nodiscard]] bool Holding() const { return holding_; }

  // Lets the lock go and waits for the child to end.
  void Release() {
    if (pid_ <= 0) return;
    ::close(release_[1]);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  int release_[2] = {-1, -1};
  pid_t pid_ = -1;
  bool holding_ = false;
};
