#include "replay/JournalWriter.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

#include "platform/ProgramName.h"

namespace {

int64_t SteadyMilliseconds() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

}  // namespace

JournalWriter::Opened JournalWriter::Open(const std::string& path, Mode mode, Clock clock) {
  // e: not handed to children; x: fails where the file exists.
  std::FILE* file = std::fopen(path.c_str(), mode == Mode::New ? "wbxe" : "wbe");
  if (file == nullptr) return {nullptr, std::strerror(errno)};
  std::setvbuf(file, nullptr, _IOFBF, kBufferBytes);
  return {std::unique_ptr<JournalWriter>(
              new JournalWriter(file, path, clock ? std::move(clock) : Clock(SteadyMilliseconds))),
          {}};
}

JournalWriter::JournalWriter(std::FILE* file, std::string path, Clock clock)
    : file_(file), path_(std::move(path)), clock_(std::move(clock)), lastFlush_(clock_()) {}

JournalWriter::~JournalWriter() {
  Flush();
  if (std::fclose(file_) != 0) Check(false);
}

void JournalWriter::Write(std::string_view line) {
  if (failed_) return;
  Check(std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF);
  if (clock_() - lastFlush_ >= kFlushEveryMs) Flush();
}

void JournalWriter::Flush() {
  if (failed_) return;
  lastFlush_ = clock_();
  Check(std::fflush(file_) == 0);
}

void JournalWriter::Check(bool ok) {
  if (ok || failed_) return;
  failed_ = true;
  std::fprintf(stderr, "%s: cannot write the journal '%s' (%s); it ends here\n", ProgramName(), path_.c_str(),
               std::strerror(errno));
}
