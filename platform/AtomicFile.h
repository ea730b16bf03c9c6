#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <string>

// What became of a read or a replace of one of the game's files. A file that
// exists but cannot be read, and one that cannot be written, are told apart
// from a missing one, so no caller mistakes them for "no file yet".
struct FileOutcome {
  // UnsafeLink: the name is a symbolic link that this process does not follow,
  // for a read or a write alike, because another user may have planted it (see
  // WriteFileAtomically); the link and what it points to are left alone.
  enum class Kind { Done, Missing, CannotRead, CannotWrite, UnsafeLink };

  Kind kind = Kind::Done;
  // The errno behind CannotRead or CannotWrite; 0 when the name holds no regular
  // file. EWOULDBLOCK: another process held the lock of the temporary file.
  int error = 0;
  // Read: how many bytes arrived.
  std::size_t bytes = 0;

  [[nodiscard]] bool Done() const { return kind == Kind::Done; }
  // "Permission denied", "No space left on device", "not a regular file", ...
  [[nodiscard]] std::string Reason() const;
};

// Replaces a file as a whole: the bytes go to a temporary file beside it, which
// is then renamed over the old one, so a crash or kill leaves either the old
// file or the new one, never a torn or empty one. With durable set, the data
// and the directory entry are also flushed to disk.
//
// The replace keeps what a plain write would: a symbolic link is followed and
// its target replaced (in the target's directory), the link stays; the new file
// takes the old one's permission bits, and its owner and group where the
// process may set them; a file this user cannot read or write, or a name that
// holds no regular file, is left alone (CannotRead, CannotWrite). Every failure
// leaves the old file as it was.
//
// A link is followed only where the kernel's protection of shared directories
// (fs.protected_symlinks) would follow it, at every link of a chain, whatever
// that setting is: when this user owns the link, or the owner of the directory
// it stands in owns it, or others may not write to that directory. Otherwise
// the outcome is UnsafeLink. The links in the directories of a name are the
// kernel's to follow.
//
// Another writer's lock on the temporary file (a second game saving the same
// file) is waited for at most lockWait; then the outcome is CannotWrite with
// EWOULDBLOCK and nothing is written.
inline constexpr std::chrono::milliseconds kLockWait{1000};
[[nodiscard]] FileOutcome WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes, bool durable,
                                              std::chrono::milliseconds lockWait = kLockWait);

// The same replace for a file saved over and over, mostly with the same bytes
// (the snapshot, on every tenth tick): when bytes are the ones this process
// last wrote at path and the file there is still the one written then (the
// same inode, size and modification time), it is done without writing.
// Anything else writes: other bytes, a file changed, replaced or removed from
// outside, a failed save before. The memory is per path, for the process.
[[nodiscard]] FileOutcome WriteFileAtomicallyIfChanged(const std::string& path, std::span<const std::byte> bytes,
                                                       bool durable, std::chrono::milliseconds lockWait = kLockWait);

// Reads at most buffer.size() bytes of a regular file into buffer (a symbolic
// link is followed, where a replace would follow it; UnsafeLink otherwise).
// Missing when nothing is at the name (or a link leads nowhere); CannotRead for
// a file this user may not read or anything else that is no regular file (a
// directory, a FIFO, ...).
[[nodiscard]] FileOutcome ReadFileInto(const std::string& path, std::span<std::byte> buffer);

// The temporary file a replace of path writes before renaming it into place:
// ".NAME.vordex-tmp" beside the file (beside a link's target), one per file, so
// a leftover of a killed writer is found by name, without reading the directory.
[[nodiscard]] std::string TemporaryNameFor(const std::string& path);

// Removes the leftover temporary file of a killed replace of path, unless a
// live writer is using it (or path is a link that a replace would not follow).
// Called at start-up for every file the game saves.
void RemoveLeftoverTemporary(const std::string& path);
