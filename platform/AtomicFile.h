#pragma once

#include <cstddef>
#include <span>
#include <string>

// Replaces a file as a whole: the bytes go to a temporary file in the same
// directory, which is then renamed over the old one, so a crash or kill leaves
// either the old file or the new one, never a torn or empty one. With durable
// set, the data and the directory entry are also flushed to disk.
// Returns false, leaving the old file as it was, when anything fails.
[[nodiscard]] bool WriteFileAtomically(const std::string& path, std::span<const std::byte> bytes,
                                       bool durable);

// Reads at most max bytes of a regular file into buffer; returns how many
// arrived, or -1 when the file cannot be opened (missing, a directory, ...).
[[nodiscard]] long ReadFileInto(const std::string& path, std::span<std::byte> buffer);
