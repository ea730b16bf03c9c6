#include "platform/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <utility>

struct OutputFile::Impl {
  // Ours and given to stdio: glibc takes a buffer's size only with the buffer
  // and would use a few KiB of its own otherwise. Freed after the file is closed.
  std::unique_ptr<char[]> buffer;
  std::FILE* file = nullptr;
};

OutputFile::Opened OutputFile::Open(const std::string& path, Mode mode, std::size_t bufferBytes) {
  // e: not handed to children; x: fails where the file exists.
  std::FILE* file = std::fopen(path.c_str(), mode == Mode::New ? "wbxe" : "wbe");
  if (file == nullptr) return {nullptr, errno};
  auto impl = std::make_unique<Impl>();
  impl->buffer = std::make_unique<char[]>(bufferBytes);
  std::setvbuf(file, impl->buffer.get(), _IOFBF, bufferBytes);
  impl->file = file;
  return {std::unique_ptr<OutputFile>(new OutputFile(std::move(impl))), 0};
}

OutputFile::OutputFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OutputFile::~OutputFile() {
  if (impl_->file != nullptr) std::fclose(impl_->file);
}

bool OutputFile::Write(std::string_view bytes) {
  if (impl_->file == nullptr) {
    errno = EBADF;
    return false;
  }
  return std::fwrite(bytes.data(), 1, bytes.size(), impl_->file) == bytes.size();
}

bool OutputFile::Flush() {
  if (impl_->file == nullptr) {
    errno = EBADF;
    return false;
  }
  return std::fflush(impl_->file) == 0;
}

bool OutputFile::Close() {
  if (impl_->file == nullptr) return true;
  return std::fclose(std::exchange(impl_->file, nullptr)) == 0;
}
