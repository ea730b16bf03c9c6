// The game's files on Win32: read through CreateFileW and ReadFile, replaced
// through a temporary beside the file and ReplaceFileW (MoveFileExW for a new
// file), so a crash leaves the old file or the new one. Errors are told as the
// errno values the POSIX build tells, so FileOutcome reads the same on both.
#include "platform/AtomicFile.h"

#include <windows.h>
// After windows.h, whose types it uses.
#include <winternl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/ErrnoOf.h"
#include "platform/win32/LinkTrust.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"

namespace {

constexpr const char* kTemporarySuffix = ".vordex-tmp";
constexpr DWORD kMaxChunk = 1u << 20;

[[nodiscard]] FileOutcome Failed(FileOutcome::Kind kind, int error) { return {kind, error, 0}; }

[[nodiscard]] FileOutcome LastFailure(FileOutcome::Kind kind) { return Failed(kind, ErrnoOf(GetLastError())); }

[[nodiscard]] std::size_t NameStart(const std::string& path) {
  const std::size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? 0 : separator + 1;
}

// As the Linux build counts them before it gives up with ELOOP.
constexpr int kMaxLinks = 40;

// Where a reparse point leads: the final path of the file it names. A link to
// nothing, or anything that is no reparse point, is replaced at its own name.
[[nodiscard]] std::wstring FinalPath(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return path;
  const UniqueHandle file(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.Valid()) return path;
  std::wstring final(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(file.Get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (length == 0) return path;
    if (length < final.size()) {
      final.resize(length);
      return final;
    }
    final.resize(length);
  }
  return path;
}

// Turns path into the name its chain of symbolic links ends at, link by link,
// each link checked as the Linux build checks it (LinkTrust.h): UnsafeLink for
// one that may not be followed, the name left alone. What is left is resolved
// by the system (another kind of reparse point, a link that cannot be read).
[[nodiscard]] FileOutcome FollowLinks(std::wstring& path, FileOutcome::Kind failure) {
  for (int links = 0; IsSymbolicLink(path); ++links) {
    if (links == kMaxLinks) return Failed(failure, ELOOP);
    if (!MayFollowLink(path)) return Failed(FileOutcome::Kind::UnsafeLink, 0);
    const std::optional<std::wstring> next = LinkTarget(path);
    if (!next) break;
    path = *next;
  }
  path = FinalPath(path);
  return {};
}

// The path made absolute; ReplaceFileW wants full paths (Wine's fails on relative ones).
[[nodiscard]] std::wstring FullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);
  }
  return path;
}

// Whether the file at target may be replaced: nothing there, or a regular file
// this user may read and write that is not marked read-only.
[[nodiscard]] FileOutcome MayReplace(const std::wstring& target, bool& exists) {
  const DWORD attributes = GetFileAttributesW(target.c_str());
  exists = attributes != INVALID_FILE_ATTRIBUTES;
  if (!exists) {
    const int error = ErrnoOf(GetLastError());
    return error == ENOENT ? FileOutcome{} : Failed(FileOutcome::Kind::CannotWrite, error);
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Failed(FileOutcome::Kind::CannotWrite, 0);
  const UniqueHandle readable(CreateFileW(target.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!readable.Valid()) return LastFailure(FileOutcome::Kind::CannotRead);
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return Failed(FileOutcome::Kind::CannotWrite, EACCES);
  if (GetFileType(readable.Get()) != FILE_TYPE_DISK) return Failed(FileOutcome::Kind::CannotWrite, 0);
  return {};
}

// Held by the one process that writes a file's temporary, as the POSIX build
// holds a lock on it: a named mutex of the full path, so two games saving into
// one directory never write one temporary at once. A writer that was killed
// leaves it abandoned, which counts as free.
class WriterLock {
 public:
  WriterLock(const std::wstring& target, std::chrono::milliseconds wait) {
    mutex_ = UniqueHandle(CreateMutexW(nullptr, FALSE, NameFor(target).c_str()));
    if (!mutex_.Valid()) return;
    const auto ms = std::clamp<std::chrono::milliseconds::rep>(wait.count(), 0, INFINITE - 1);
    const DWORD result = WaitForSingleObject(mutex_.Get(), static_cast<DWORD>(ms));
    held_ = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
  }
  ~WriterLock() {
    if (held_) ReleaseMutex(mutex_.Get());
  }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

  [[nodiscard]] bool Held() const { return held_; }

 private:
  // Mutex names allow no backslash and are bounded, so the path goes in as a hash.
  [[nodiscard]] static std::wstring NameFor(const std::wstring& target) {
    uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : FullPath(target)) {
      hash = (hash ^ static_cast<uint64_t>(towlower(c))) * 1099511628211ull;
    }
    wchar_t name[64];
    swprintf(name, 64, L"Local\\vordex-file-%016llx", static_cast<unsigned long long>(hash));
    return name;
  }

  UniqueHandle mutex_;
  bool held_ = false;
};

[[nodiscard]] UniqueHandle OpenTemporary(const std::wstring& temporary, bool durable) {
  const DWORD flags = FILE_ATTRIBUTE_NORMAL | (durable ? FILE_FLAG_WRITE_THROUGH : 0);
  return UniqueHandle(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, flags, nullptr));
}

[[nodiscard]] bool WriteAll(HANDLE file, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = bytes.size() < kMaxChunk ? static_cast<DWORD>(bytes.size()) : kMaxChunk;
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_DISK_FULL);
      return false;
    }
    bytes = bytes.subspan(written);
  }
  return true;
}

// The temporary into the target's place. ReplaceFileW keeps what the old file
// had (its security, attributes, creation time); a new file is moved in, with
// the move written through when durable.
[[nodiscard]] bool MoveIntoPlace(const std::wstring& temporary, const std::wstring& target, bool exists, bool durable) {
  if (exists &&
      ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    return true;
  }
  if (exists && GetLastError() != ERROR_FILE_NOT_FOUND) return false;
  return MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0)) != 0;
}

}  // namespace

std::string FileOutcome::Reason() const {
  if (kind == Kind::UnsafeLink) return "a link of another user in a directory others may write to";
  if (error == 0) return "not a regular file";
  // The C runtime knows no text for it; this is the Linux build's.
  if (error == EWOULDBLOCK) return "Resource temporarily unavailable";
  return std::strerror(error);
}

std::string TemporaryNameFor(const std::string& path) {
  const std::size_t start = NameStart(path);
  return path.substr(0, start) + "." + path.substr(start) + kTemporarySuffix;
}

FileOutcome WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes, bool durable,
                                std::chrono::milliseconds lockWait) {
  if (path.empty()) return Failed(FileOutcome::Kind::CannotWrite, ENOENT);
  std::wstring target = Widen(path);
  if (const FileOutcome followed = FollowLinks(target, FileOutcome::Kind::CannotWrite); !followed.Done()) {
    return followed;
  }
  target = FullPath(target);
  const WriterLock lock(target, lockWait);
  if (!lock.Held()) return Failed(FileOutcome::Kind::CannotWrite, EWOULDBLOCK);
  bool exists = false;
  if (const FileOutcome allowed = MayReplace(target, exists); !allowed.Done()) return allowed;

  const std::wstring temporary = Widen(TemporaryNameFor(Narrow(target)));
  UniqueHandle file = OpenTemporary(temporary, durable);
  if (!file.Valid()) return LastFailure(FileOutcome::Kind::CannotWrite);
  const bool written = WriteAll(file.Get(), bytes) && (!durable || FlushFileBuffers(file.Get()));
  const bool closed = file.Close();
  if (!written || !closed || !MoveIntoPlace(temporary, target, exists, durable)) {
    const FileOutcome failure = LastFailure(FileOutcome::Kind::CannotWrite);
    DeleteFileW(temporary.c_str());
    return failure;
  }
  return {};
}

namespace {

// A file as this check sees it: its index on its volume, size, and times of
// last write and last change. The change time moves on a rename as on a write,
// so a file of another volume swapped in under the name differs in it even
// where its index happens to be the same.
struct FileState {
  int64_t index = 0;
  int64_t size = 0;
  int64_t lastWrite = 0;
  int64_t change = 0;

  bool operator==(const FileState&) const = default;
};

// What a file was when this process last wrote it: its bytes and its state.
struct Written {
  std::vector<std::byte> bytes;
  FileState file;
};

// One open and three queries that need no volume serial number, which
// GetFileInformationByHandle asks for every time (Wine asks another process).
[[nodiscard]] std::optional<FileState> StateOf(const std::string& path) {
  const UniqueHandle file(CreateFileW(Widen(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return std::nullopt;
  FILE_INTERNAL_INFORMATION internal{};
  FILE_STANDARD_INFORMATION standard{};
  FILE_BASIC_INFORMATION basic{};
  const auto query = [&](void* information, ULONG size, FILE_INFORMATION_CLASS kind) {
    IO_STATUS_BLOCK status{};
    return NT_SUCCESS(NtQueryInformationFile(file.Get(), &status, information, size, kind));
  };
  if (!query(&internal, sizeof internal, FileInternalInformation) ||
      !query(&standard, sizeof standard, FileStandardInformation) ||
      !query(&basic, sizeof basic, FileBasicInformation)) {
    return std::nullopt;
  }
  return FileState{internal.IndexNumber.QuadPart, standard.EndOfFile.QuadPart, basic.LastWriteTime.QuadPart,
                   basic.ChangeTime.QuadPart};
}

}  // namespace

FileOutcome WriteFileAtomicallyIfChanged(const std::string& path, std::span<const std::byte> bytes, bool durable,
                                         std::chrono::milliseconds lockWait) {
  static std::mutex mutex;
  static std::map<std::string, Written> written;
  const std::lock_guard lock(mutex);
  const auto known = written.find(path);
  if (known != written.end() &&
      std::equal(bytes.begin(), bytes.end(), known->second.bytes.begin(), known->second.bytes.end())) {
    const std::optional<FileState> now = StateOf(path);
    if (now && *now == known->second.file) return {};
  }
  const FileOutcome outcome = WriteFileAtomically(path, bytes, durable, lockWait);
  const std::optional<FileState> now = outcome.Done() ? StateOf(path) : std::nullopt;
  if (now) {
    written[path] = Written{std::vector<std::byte>(bytes.begin(), bytes.end()), *now};
  } else {
    written.erase(path);
  }
  return outcome;
}

FileOutcome ReadFileInto(const std::string& path, std::span<std::byte> buffer) {
  std::wstring name = Widen(path);
  if (const FileOutcome followed = FollowLinks(name, FileOutcome::Kind::CannotRead); !followed.Done()) return followed;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Failed(FileOutcome::Kind::CannotRead, 0);
  }
  const UniqueHandle file(CreateFileW(name.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    const int error = ErrnoOf(GetLastError());
    return Failed(error == ENOENT ? FileOutcome::Kind::Missing : FileOutcome::Kind::CannotRead, error);
  }
  if (GetFileType(file.Get()) != FILE_TYPE_DISK) return Failed(FileOutcome::Kind::CannotRead, 0);
  FileOutcome outcome;
  while (outcome.bytes < buffer.size()) {
    const std::size_t left = buffer.size() - outcome.bytes;
    const DWORD chunk = left < kMaxChunk ? static_cast<DWORD>(left) : kMaxChunk;
    DWORD got = 0;
    if (!ReadFile(file.Get(), buffer.data() + outcome.bytes, chunk, &got, nullptr)) {
      return LastFailure(FileOutcome::Kind::CannotRead);
    }
    if (got == 0) break;
    outcome.bytes += got;
  }
  return outcome;
}

void RemoveLeftoverTemporary(const std::string& path) {
  std::wstring target = Widen(path);
  if (!FollowLinks(target, FileOutcome::Kind::CannotWrite).Done()) return;
  // Held: a live game is writing it and moves it into place in a moment.
  const WriterLock lock(target, std::chrono::milliseconds{0});
  if (lock.Held()) DeleteFileW(Widen(TemporaryNameFor(Narrow(target))).c_str());
}
