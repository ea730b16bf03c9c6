#include "fuzz/FuzzWorkDir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace {

// In memory where the machine has a RAM-backed /dev/shm, so writing an input
// as a file costs no disk; otherwise the temporary directory.
std::filesystem::path BaseFolder() {
  if (access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  std::error_code error;
  const std::filesystem::path base = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : base;
}

std::string MakeFolder() {
  std::string pattern = BaseFolder() / "vordex-fuzz-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
    std::perror("vordex fuzz: temporary folder");
    std::abort();
  }
  return pattern;
}

void RemoveFolder() {
  std::error_code error;
  std::filesystem::remove_all(FuzzWorkDir::Enter(), error);
}

}  // namespace

const std::string& FuzzWorkDir::Enter() {
  // Never destroyed, so the exit handler that removes the folder can still name it.
  static const std::string* const folder = [] {
    auto* made = new std::string(MakeFolder());
    std::atexit(RemoveFolder);
    return made;
  }();
  return *folder;
}

void WriteInputFile(const char* name, std::span<const uint8_t> bytes) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = fd >= 0;
  for (std::size_t done = 0; written && done < bytes.size();) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    written = put > 0;
    done += written ? static_cast<std::size_t>(put) : 0;
  }
  FuzzCheck(written && close(fd) == 0, "the input file could not be written");
}

std::string ReadWholeFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void FuzzCheck(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "vordex fuzz: %s\n", what);
    std::abort();
  }
}
