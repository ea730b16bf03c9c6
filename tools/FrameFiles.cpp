#include "tools/FrameFiles.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "platform/Surface.h"

namespace {

// Fast over small: a game's frames are mostly flat colour, which deflates well at any level.
constexpr int kPngQuality = 80;

}  // namespace

bool SavePng(const Surface& pixels, const std::string& path) {
  const QImage frame(reinterpret_cast<const uchar*>(pixels.Bits()), pixels.Width(), pixels.Height(),
                     static_cast<qsizetype>(pixels.Width()) * 4, QImage::Format_RGB32);
  return !frame.isNull() && frame.save(QString::fromStdString(path), "PNG", kPngQuality);
}

FrameFiles::FrameFiles(std::string directory, int every)
    : directory_(std::move(directory)), every_(std::max(every, 1)) {
  std::error_code error;
  std::filesystem::create_directories(directory_, error);
  failed_ = !std::filesystem::is_directory(directory_, error);
  if (failed_) std::cerr << "vordex-sim: cannot make the frame directory '" << directory_ << "'\n";
}

void FrameFiles::Present(const Surface& pixels) {
  if (failed_ || presents_++ % every_ != 0) return;
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(written_) + 1);
  const std::string path = (std::filesystem::path(directory_) / name).string();
  if (!SavePng(pixels, path)) {
    std::cerr << "vordex-sim: cannot write '" << path << "'\n";
    failed_ = true;
    return;
  }
  ++written_;
}
