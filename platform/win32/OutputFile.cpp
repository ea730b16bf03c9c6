// A file written through a buffer of ours on Win32: CreateFileW with
// CREATE_NEW (fails on an existing name) or CREATE_ALWAYS, WriteFile when the
// buffer is full or flushed. The handle is not inheritable, and others may
// read the file while it is written, as on Linux.
#include "platform/OutputFile.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/win32/ErrnoOf.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"

struct OutputFile::Impl {
  UniqueHandle file;
  std::vector<char> buffer;
  std::size_t capacity = 0;

  // The buffer to the file, all of it.
  [[nodiscard]] bool Drain() {
    std::size_t done = 0;
    while (done < buffer.size()) {
      DWORD wrote = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(buffer.size() - done, 1u << 30));
      if (!WriteFile(file.Get(), buffer.data() + done, chunk, &wrote, nullptr) || wrote == 0) {
        errno = ErrnoOf(GetLastError());
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(done));
        return false;
      }
      done += wrote;
    }
    buffer.clear();
    return true;
  }
};

OutputFile::Opened OutputFile::Open(const std::string& path, Mode mode, std::size_t bufferBytes) {
  UniqueHandle file(CreateFileW(Widen(path).c_str(), GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                mode == Mode::New ? CREATE_NEW : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return {nullptr, ErrnoOf(GetLastError())};
  auto impl = std::make_unique<Impl>();
  impl->file = std::move(file);
  impl->capacity = std::max<std::size_t>(bufferBytes, 1);
  impl->buffer.reserve(impl->capacity);
  return {std::unique_ptr<OutputFile>(new OutputFile(std::move(impl))), 0};
}

OutputFile::OutputFile(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OutputFile::~OutputFile() { (void)Close(); }

bool OutputFile::Write(std::string_view bytes) {
  if (!impl_->file.Valid()) {
    errno = EBADF;
    return false;
  }
  if (impl_->buffer.size() + bytes.size() > impl_->capacity && !impl_->Drain()) return false;
  impl_->buffer.insert(impl_->buffer.end(), bytes.begin(), bytes.end());
  return impl_->buffer.size() < impl_->capacity || impl_->Drain();
}

bool OutputFile::Flush() {
  if (!impl_->file.Valid()) {
    errno = EBADF;
    return false;
  }
  return impl_->Drain();
}

bool OutputFile::Close() {
  if (!impl_->file.Valid()) return true;
  const bool drained = impl_->Drain();
  if (!impl_->file.Close()) {
    if (drained) errno = ErrnoOf(GetLastError());
    return false;
  }
  return drained;
}
