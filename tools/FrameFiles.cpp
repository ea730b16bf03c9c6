/*
 * Saves one presented surface out of every every_ as a PNG and skips the rest; failed_, which the
 * constructor or Present can set, ends the output for good.
 */
#include "tools/FrameFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/Surface.h"
#include "platform/Utf8Path.h"
#include "tools/PngFile.h"

FrameFiles::FrameFiles(std::string directory, int every)
    : directory_(std::move(directory)), every_(std::max(every, 1)) {
  std::error_code error;
  std::filesystem::create_directories(PathFromUtf8(directory_), error);
  failed_ = !std::filesystem::is_directory(PathFromUtf8(directory_), error);
  if (failed_) std::cerr << "vordex-sim: cannot make the frame directory '" << directory_ << "'\n";
}

void FrameFiles::Present(const Surface& pixels) {
  // With every_ at 3, presents 0, 3 and 6 become files 1, 2 and 3; the constructor's minimum of 1
  // keeps this from dividing by zero.
  if (failed_ || presents_++ % every_ != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(written_) + 1);
  const std::string path = Utf8FromPath(PathFromUtf8(directory_) / name);
  if (!SavePng(pixels, path)) {
    std::cerr << "vordex-sim: cannot write '" << path << "'\n";
    failed_ = true;
    return;
  }
  ++written_;
}
