#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

// Runs body in a forked child and gives its exit status: what body returns, or
// -1 when it crashed, or -2 when it was still running after the time limit (it
// is then killed). A reader that blocks or crashes cannot take the test run with it.
inline int RunInChild(const std::function<int()>& body, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes this process (a child of the test) the given user alone, for what root
// would otherwise do through any permission.
[[nodiscard]] inline bool BecomeUser(uid_t user, gid_t group) {
  return setgroups(0, nullptr) == 0 && setresgid(group, group, group) == 0 && setresuid(user, user, user) == 0;
}
