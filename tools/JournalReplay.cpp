/*
 * Replays a recorded journal against a headless game. The constructor reads the header, puts the
 * journal's files into the working directory, and builds the replayer and then the host from the
 * header's settings. Run plays the journal through both, and the destructor leaves and deletes the
 * scratch directory if one was entered.
 */
#include "tools/JournalReplay.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <stdexcept>
#include <system_error>

#include "game/Game.h"
#include "platform/AtomicFile.h"
#include "replay/JournalReplayer.h"

JournalReplay::JournalReplay(const std::string& journal, bool ownDirectory, HeadlessHost::Options host)
    : in_(journal, std::ios::binary), reader_(in_), previous_(std::filesystem::current_path()) {
  if (!in_) throw std::runtime_error(std::string("cannot read it: ") + std::strerror(errno));
  JournalHeader header = reader_.ReadHeader();
  // The journal is already open, so a relative path to it does no harm once the directory changes.
  if (ownDirectory) EnterScratchDirectory();
  for (const JournalHeader::File& file : header.files) {
    std::error_code error;
    // An entry without bytes stands for a file that must not exist; removing one that is already
    // missing sets no error and counts as success.
    if (!file.bytes) std::filesystem::remove(file.name, error);
    const bool ok = file.bytes ? WriteFileAtomically(file.name, std::as_bytes(std::span(*file.bytes)), false) : !error;
    if (!ok) throw std::runtime_error("cannot put its " + file.name + " into the working directory");
  }
  host.seed = header.seed;
  host.allLevel = header.allLevel;
  host.levelNumber = header.levelNumber;
  host.period = header.period;
  host.clientHeight = header.clientHeight;
  host.records = true;
  host.drawing = true;
  // The header is moved away here, so its settings are copied into host first.
  replayer_ = std::make_unique<JournalReplayer>(reader_, std::move(header));
  host.layer = replayer_.get();
  host_ = std::make_unique<HeadlessHost>(std::move(host));
}

// The host goes first: its records table is written into the directory, which then goes.
JournalReplay::~JournalReplay() {
  host_.reset();
  if (scratch_.empty()) return;
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(scratch_, ignored);
}

void JournalReplay::EnterScratchDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vordex-replay-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error(std::string("cannot make a directory to replay in: ") + std::strerror(errno));
  }
  scratch_ = pattern;
  std::filesystem::current_path(scratch_);
}

void JournalReplay::Run(std::optional<int64_t> until) {
  replayer_->Play(host_->GetGame(), host_->Glass(), host_->Records(), until);
}
