// A JPEG file as it comes, through our loader and its limits, from memory. A
// picture that loads becomes the store at its own size within the limits;
// anything else leaves the surface exactly as it was. The limits are smaller
// than the game's, so that a header the fuzzer grows to a large frame is
// refused by the same check instead of decoded for tens of milliseconds; the
// game's own limits are the hostile-picture tests' to hold.
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "fuzz/FuzzWorkDir.h"
#include "platform/PictureLoader.h"
#include "platform/Surface.h"

namespace {

constexpr int kBeforeWidth = 5;
constexpr int kBeforeHeight = 3;
constexpr uint32_t kBeforeColor = 0x00123456;
constexpr PictureLimits kLimits{128, int64_t{128} * 128 * 4};

bool IsUntouched(const Surface& surface) {
  if (surface.Width() != kBeforeWidth || surface.Height() != kBeforeHeight) return false;
  for (int y = 0; y < kBeforeHeight; ++y) {
    for (int x = 0; x < kBeforeWidth; ++x) {
      if (surface.ColorAt(x, y) != kBeforeColor) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Qt finds its image plug-ins through the application's library paths.
  static QCoreApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Surface surface(kBeforeWidth, kBeforeHeight);
  surface.Fill({0, 0, kBeforeWidth, kBeforeHeight}, kBeforeColor);
  // Not copied: the bytes stay libFuzzer's for the call.
  if (LoadPictureBytes(surface, std::as_bytes(std::span(data, size)), kLimits)) {
    FuzzCheck(surface.Bits() != nullptr && surface.Width() > 0 && surface.Height() > 0,
              "a loaded picture left no store");
    FuzzCheck(surface.Width() <= kLimits.side && surface.Height() <= kLimits.side &&
                  int64_t{surface.Width()} * surface.Height() * 4 <= kLimits.pixelBytes,
              "a loaded picture is larger than the limits");
  } else {
    FuzzCheck(IsUntouched(surface), "a picture that failed to load changed the surface");
  }
  return 0;
}
