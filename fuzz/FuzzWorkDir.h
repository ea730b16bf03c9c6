#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The current directory of a fuzz process: a fresh temporary folder (in
// /dev/shm where there is one), entered on first use and removed with its
// files when the process ends, so the readers
// that work on bare file names never touch the folder the fuzzer was started in.
class FuzzWorkDir {
 public:
  // Enters the folder the first time; later calls only return it.
  static const std::string& Enter();
};

// Writes the bytes as the whole content of a file in the current folder.
void WriteInputFile(const char* name, std::span<const uint8_t> bytes);
// The whole content of a file in the current folder; empty when it is missing.
[[nodiscard]] std::string ReadWholeFile(const char* name);
// Ends the process with a message when a property the readers promise does not hold.
void FuzzCheck(bool condition, const char* what);
