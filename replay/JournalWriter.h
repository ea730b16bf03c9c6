#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class OutputFile;

// Writes a journal's lines through a buffer. The buffer goes to the file when a
// line is written a second or more after the last time it went, when Flush is
// called and when the writer is destroyed, so a crash loses at most about the
// last second. A write that fails is reported once on stderr and ends the
// journal there; the game goes on.
class JournalWriter {
 public:
  static constexpr int64_t kFlushEveryMs = 1000;
  static constexpr std::size_t kBufferBytes = 64 * 1024;

  using Clock = std::function<int64_t()>;  // milliseconds, steady
  enum class Mode {
    Replace,  // a file of that name is emptied
    New,      // a file of that name is left alone and the open fails
  };

  // The writer of a file opened at path, or none and why.
  struct Opened {
    std::unique_ptr<JournalWriter> writer;
    std::string error;  // without a writer: why path could not be opened
  };
  [[nodiscard]] static Opened Open(const std::string& path, Mode mode = Mode::Replace, Clock clock = {});
  ~JournalWriter();
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  // One line; the end of line is added.
  void Write(std::string_view line);
  void Flush();
  [[nodiscard]] bool Failed() const { return failed_; }
  [[nodiscard]] const std::string& Path() const { return path_; }

 private:
  JournalWriter(std::unique_ptr<OutputFile> file, std::string path, Clock clock);
  void Check(bool ok);

  std::unique_ptr<OutputFile> file_;
  std::string path_;
  Clock clock_;
  int64_t lastFlush_;
  bool failed_ = false;
};
