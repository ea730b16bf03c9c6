/*
 * Rebuilds a recorded game from its journal and plays it back. The constructor opens the journal,
 * reads its header, restores the listed files and copies the recorded settings over the caller's
 * options. It then hangs the replayer into the headless host as its layer, so Run only has to hand
 * the host's game, glass and records to the replayer.
 */
#include "headless/JournalReplay.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <system_error>

#include "game/Game.h"
#include "platform/AtomicFile.h"
#include "platform/Utf8Path.h"
#include "replay/JournalReplayer.h"

JournalReplay::JournalReplay(const std::string& journal, HeadlessHost::Options host)
    : in_(PathFromUtf8(journal), std::ios::binary), reader_(in_) {
  if (!in_) throw std::runtime_error(std::string("cannot read it: ") + std::strerror(errno));
  // A directory opens like a file and fails at its first read.
  std::error_code ignored;
  if (std::filesystem::is_directory(PathFromUtf8(journal), ignored))
    throw std::runtime_error("it is a directory, not a journal");
  JournalHeader header = reader_.ReadHeader();
  for (const JournalHeader::File& file : header.files) {
    std::error_code error;
    // A file without bytes is one to be absent: removing a name that does not exist sets no error,
    // so that counts as success.
    if (!file.bytes) std::filesystem::remove(file.name, error);
    const bool ok =
        file.bytes ? WriteFileAtomically(file.name, std::as_bytes(std::span(*file.bytes)), false).Done() : !error;
    if (!ok) throw std::runtime_error("cannot put its " + file.name + " into the working directory");
  }
  host.seed = header.seed;
  host.allLevel = header.allLevel;
  host.levelNumber = header.levelNumber;
  host.period = header.period;
  host.clientHeight = header.clientHeight;
  host.records = true;
  host.drawing = true;
  // The header is moved away here, so its settings are copied into the host options above.
  replayer_ = std::make_unique<JournalReplayer>(reader_, std::move(header));
  host.layer = replayer_.get();
  // Built last because the host calls its layer while it is constructed; as the later member it is
  // also destroyed first, while the replayer can still hear the game end.
  host_ = std::make_unique<HeadlessHost>(std::move(host));
}

JournalReplay::~JournalReplay() = default;

void JournalReplay::Run(std::optional<int64_t> until) {
  replayer_->Play(host_->GetGame(), host_->Glass(), host_->Records(), until);
}
