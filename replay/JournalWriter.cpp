/*
 * Appends lines to a journal file through a buffer, flushing by elapsed time. Open makes the file
 * and the writer together, Write adds lines, and each file operation's result goes through Check,
 * whose failed_ flag turns later writes and flushes into no-ops.
 */
#include "replay/JournalWriter.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/OutputFile.h"
#include "platform/ProgramName.h"

namespace {

int64_t SteadyMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace

JournalWriter::Opened JournalWriter::Open(const std::string& path, Mode mode, Clock clock) {
  OutputFile::Opened opened =
      OutputFile::Open(path, mode == Mode::New ? OutputFile::Mode::New : OutputFile::Mode::Replace, kBufferBytes);
  if (!opened.file) return {nullptr, std::strerror(opened.error)};
  return {std::unique_ptr<JournalWriter>(
              new JournalWriter(std::move(opened.file), path, clock ? std::move(clock) : Clock(SteadyMilliseconds))),
          {}};
}

// clock_ is declared before lastFlush_, so it is ready when the first flush time is taken from it.
JournalWriter::JournalWriter(std::unique_ptr<OutputFile> file, std::string path, Clock clock)
    : file_(std::move(file)), path_(std::move(path)), clock_(std::move(clock)), lastFlush_(clock_()) {}

JournalWriter::~JournalWriter() {
  Flush();
  if (!file_->Close()) Check(false);
}

void JournalWriter::Write(std::string_view line) {
  if (failed_) return;
  Check(file_->Write(line) && file_->Write("\n"));
  // With the last flush at 5000 ms, a line at 5999 stays buffered and one at 6000 goes out.
  if (clock_() - lastFlush_ >= kFlushEveryMs) Flush();
}

void JournalWriter::Flush() {
  if (failed_) return;
  lastFlush_ = clock_();
  Check(file_->Flush());
}

void JournalWriter::Check(bool ok) {
  // Only the first failure is reported, and errno has to survive from the failed call to the
  // message.
  if (ok || failed_) return;
  failed_ = true;
  std::fprintf(stderr, "%s: cannot write the journal '%s' (%s); it ends here\n", ProgramName(), path_.c_str(),
               std::strerror(errno));
}
