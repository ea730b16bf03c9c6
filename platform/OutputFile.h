#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// A file written from its start through a buffer of the given size: the bytes
// reach the file when the buffer is full, at Flush and when the file is
// closed. The handle is not passed on to programs this one starts.
class OutputFile {
 public:
  enum class Mode {
    Replace,  // a file of that name is emptied
    New,      // a file of that name is left alone and the open fails
  };

  // The open file, or none and the errno value that says why.
  struct Opened {
    std::unique_ptr<OutputFile> file;
    int error = 0;
  };
  [[nodiscard]] static Opened Open(const std::string& path, Mode mode, std::size_t bufferBytes);

  // Closes the file; what is still buffered goes out first, unchecked (call Close to check it).
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False, with errno set, when the bytes could not be buffered or written.
  [[nodiscard]] bool Write(std::string_view bytes);
  [[nodiscard]] bool Flush();
  // Writes what is buffered and closes the file; false, with errno set, when either fails.
  [[nodiscard]] bool Close();

 private:
  struct Impl;
  explicit OutputFile(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};
