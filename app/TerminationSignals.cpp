#include "app/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace {

// SIGHUP: the terminal closed. SIGUSR1 has no meaning of its own here, and
// its default action would end the game without its ending. SIGQUIT keeps its
// default, a core dump of the moment it came: a game that hangs must not wait
// for its event loop first.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGUSR1};

// The pipe's write end, for the handler.
volatile sig_atomic_t writeEnd = -1;
// Those of kSignals that were not ignored when the game started: one that was
// (nohup, a background job of a shell) stays ignored.
sigset_t handled;
struct sigaction pipeBefore {};

extern "C" void OnTerminationSignal(int signal) {
  const int saved = errno;
  const char byte = static_cast<char>(signal);
  // A full pipe already holds a signal for the loop: this one may go.
  const ssize_t written = ::write(writeEnd, &byte, 1);
  static_cast<void>(written);
  std::signal(signal, SIG_DFL);
  errno = saved;
}

void Install(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : kSignals) {
    if (sigismember(&handled, signal) == 1) sigaction(signal, &action, nullptr);
  }
}

}  // namespace

TerminationSignals::TerminationSignals() {
  if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  writeEnd = pipe_[1];
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnSignal(); });
  sigemptyset(&handled);
  for (const int signal : kSignals) {
    struct sigaction before {};
    if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaddset(&handled, signal);
  }
  Install(OnTerminationSignal);
  // A write to a closed pipe (standard error into a pager that quit) fails
  // with EPIPE, as an error of that write, instead of ending the game.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &pipeBefore);
}

TerminationSignals::~TerminationSignals() {
  if (pipe_[0] < 0) return;
  Install(SIG_DFL);
  sigaction(SIGPIPE, &pipeBefore, nullptr);
  writeEnd = -1;
  notifier_.reset();
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void TerminationSignals::OnSignal() {
  char bytes[16];
  while (::read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  received_ = true;
  // exit, not quit: quit would first ask every window to close, and the frame would ask its question.
  QCoreApplication::exit(0);
}
