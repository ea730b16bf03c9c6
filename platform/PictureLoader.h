#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

class Surface;

inline constexpr int64_t kMaxPictureFileBytes = int64_t{32} << 20;
inline constexpr int64_t kMaxPictureBytes = int64_t{64} << 20;
inline constexpr int kMaxPictureSide = 8192;

// What a picture may be: the game's own limits unless a caller (a fuzz target
// that must stay fast) asks for smaller ones.
struct PictureLimits {
  int side = kMaxPictureSide;
  int64_t pixelBytes = kMaxPictureBytes;
};

// Reads a JPEG file whole and decodes it; on success the picture, at its own
// size in pixels, becomes the surface's store. A missing, cut-off, garbled or
// oversized file leaves the surface as it was (a file is whole when its
// end-of-image marker stands within its last 4 KiB). Decoding never allocates more
// than the limits' pixel bytes: the header's size is checked before decoding and
// the reader carries the same limit.
[[nodiscard]] bool LoadPicture(Surface& surface, const std::string& name);
// The same for the file's bytes, already read.
[[nodiscard]] bool LoadPictureBytes(Surface& surface, std::span<const std::byte> bytes,
                                    const PictureLimits& limits = {});
