/*
 * Starts a program with its three standard streams on pipes, feeds it the input, collects both
 * outputs until they close, and then reaps it for its status.
 */
#include "testing/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

ProgramRun RunProgram(const std::string& path, const std::vector<std::string>& arguments, const std::string& input,
                      const std::vector<std::string>& environment) {
  std::array<int, 2> in{}, out{}, err{};
  // Close-on-exec keeps the spare pipe ends out of the program; if it held the write end of its
  // own input, it would never see the end of that input. The dup2 copies do not inherit the flag,
  // so the standard streams stay open.
  if (::pipe2(in.data(), O_CLOEXEC) != 0 || ::pipe2(out.data(), O_CLOEXEC) != 0 ||
      ::pipe2(err.data(), O_CLOEXEC) != 0) {
    return {};
  }
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // Applied after the fork, so the caller's own environment stays unchanged.
    for (const std::string& change : environment) {
      const std::size_t equals = change.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(change.c_str());
      } else {
        ::setenv(change.substr(0, equals).c_str(), change.substr(equals + 1).c_str(), 1);
      }
    }
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  // The input is small: it fits the pipe, so writing it first cannot block.
  if (!input.empty()) static_cast<void>(::write(in[1], input.data(), input.size()));
  ::close(in[1]);
  ProgramRun run;
  std::array<pollfd, 2> streams{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  std::array<std::string*, 2> into{&run.out, &run.err};
  for (int open = 2; open > 0;) {
    // Both streams are watched together: reading one to its end first could hang once the program
    // filled the other's pipe and blocked.
    if (::poll(streams.data(), streams.size(), -1) < 0 && errno != EINTR) break;
    for (std::size_t i = 0; i < streams.size(); ++i) {
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char chunk[4096];
      const ssize_t got = ::read(streams[i].fd, chunk, sizeof chunk);
      if (got > 0) {
        into[i]->append(chunk, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(streams[i].fd);
        // poll skips negative descriptors, so a finished stream no longer wakes the loop.
        streams[i].fd = -1;
        --open;
      }
    }
  }
  int status = 0;
  // A program that could not be executed gives 127; one ended by a signal keeps -1.
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}
