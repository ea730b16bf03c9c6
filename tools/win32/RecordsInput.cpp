// On Windows the game keeps records.dat in the directory it runs in, so that
// is where vordex-records looks first; files are read through CreateFileW.
#include "tools/RecordsInput.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"
#include "records/Records.h"

namespace {

// Turns a Windows error code into text that fits inside a longer message, or into "error N" when
// the system has no text for it.
[[nodiscard]] std::string Describe(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  // FormatMessageW allocated the buffer, so it is freed here, once message holds its own copy.
  LocalFree(text);
  // System messages end in a full stop and a line break, which would break up the caller's
  // sentence.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L'.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(error) : Narrow(message);
}

}  // namespace

std::string DefaultRecordsFile() { return kRecordsFile; }

const char* DefaultRecordsFileHelp() {
  return R"(                records.dat of the current directory, where the game keeps it)
)";
}

// Fills the buffer from the start and returns the number of bytes read. Reading stops when it is
// full, so a result equal to its size does not tell whether more input followed.
std::size_t ReadRecordsInput(const std::string& path, const std::string& file, std::span<std::byte> buffer) {
  // Stays empty for "-", so only a handle opened here is closed on return, not standard input.
  UniqueHandle opened;
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (path != "-") {
    const std::wstring name = Widen(path);
    // Opening a directory this way would fail with a mere "access denied", so it is recognised
    // first.
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      throw ReadError{file + " is a directory"};
    }
    // Full sharing lets the game write, replace or delete the file during the read.
    opened =
        UniqueHandle(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!opened.Valid()) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        throw ReadError{"no records yet: " + file + " does not exist (the game makes it at its first start)"};
      }
      throw ReadError{"cannot read " + file + ": " + Describe(error)};
    }
    in = opened.Get();
  }
  std::size_t total = 0;
  // A pipe can hand over its data in pieces, so one ReadFile may return less than asked; 0 bytes
  // mean the end.
  while (total < buffer.size()) {
    DWORD got = 0;
    if (!ReadFile(in, buffer.data() + total, static_cast<DWORD>(buffer.size() - total), &got, nullptr)) {
      const DWORD error = GetLastError();
      if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) break;  // the writer of a pipe is done
      throw ReadError{"cannot read " + file + ": " + Describe(error)};
    }
    if (got == 0) break;
    total += got;
  }
  return total;
}
