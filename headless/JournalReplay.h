#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "headless/HeadlessHost.h"
#include "replay/JournalReader.h"

class JournalReplayer;

// vordex-sim's --replay: the game of a journal rebuilt from its header on the
// headless host, in the view's order, and played through the replayer. The
// header's two files are written into the current directory first.
class JournalReplay {
 public:
  // host gives what the journal does not: fonts, the present hook. Throws a
  // std::runtime_error (a JournalError for a bad journal) when it cannot start.
  JournalReplay(const std::string& journal, HeadlessHost::Options host);
  ~JournalReplay();
  JournalReplay(const JournalReplay&) = delete;
  JournalReplay& operator=(const JournalReplay&) = delete;

  // Plays to the end line or until timer-1 message number until has returned.
  // Throws JournalReplayer::OutOfStep when the replay went out of step, a
  // JournalError for a bad journal.
  void Run(std::optional<int64_t> until = std::nullopt);
  [[nodiscard]] HeadlessHost& Host() { return *host_; }

 private:
  std::ifstream in_;
  JournalReader reader_;
  std::unique_ptr<JournalReplayer> replayer_;
  std::unique_ptr<HeadlessHost> host_;
};
