#include "tools/SimSystem.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "platform/Utf8Path.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/ErrnoOf.h"
#include "platform/win32/GdiTextPainter.h"

// COM stays on for the whole run, so that each picture and each frame file
// does not start and stop it again.
struct SimSystem::Impl {
  ComApartment apartment;
};

SimSystem::SimSystem(char**) : impl_(std::make_unique<Impl>()) {}

SimSystem::~SimSystem() = default;

std::unique_ptr<TextPainter> SimSystem::MakeTextPainter() const { return std::make_unique<GdiTextPainter>(); }

void UseBinaryStandardStreams() {
  std::fflush(nullptr);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::optional<std::filesystem::path> MakeTemporaryDirectory(std::string& error) {
  std::error_code failure;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(failure);
  if (failure) {
    error = "cannot find the temporary folder: " + failure.message();
    return std::nullopt;
  }
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
  std::filesystem::path path;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "vordex-sim-";
    for (int i = 0; i < 6; ++i) name += kLetters[letter(random)];
    path = folder / name;
    // The temporary folder is the user's own; the new directory takes its default security.
    if (CreateDirectoryW(path.c_str(), nullptr)) return std::filesystem::absolute(path);
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  error = "cannot make a temporary directory '" + Utf8FromPath(path) + "': " + std::strerror(ErrnoOf(GetLastError()));
  return std::nullopt;
}
