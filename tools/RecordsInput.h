#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>

// What vordex-records reads, on each system: the file it reads without
// --file, and the bytes of a file or of standard input.

// A file that cannot be read: the message follows "vordex-records: ", and the
// program ends with status 1.
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[nodiscard]] std::string DefaultRecordsFile();
// The lines of the help that finish telling --file's default.
[[nodiscard]] const char* DefaultRecordsFileHelp();

// Reads at most buffer.size() bytes of path ("-" for standard input), whatever
// it is (a pipe, a device, a huge file), and returns how many arrived. Throws
// ReadError, naming it as file, when it is missing, a directory, or
// cannot be read.
[[nodiscard]] std::size_t ReadRecordsInput(const std::string& path, const std::string& file,
                                           std::span<std::byte> buffer);
