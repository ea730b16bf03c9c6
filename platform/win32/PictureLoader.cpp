// JPEG pictures on Windows through the system's decoder, the Windows Imaging
// Component, under the same limits as the Linux loader: the file is read whole
// (at most kMaxPictureFileBytes), must end with its end-of-image marker, and
// its size from the frame header is checked before the decoder is opened.
// LoadPictureBytes takes bytes already read, under the same checks.
#include "platform/PictureLoader.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "platform/Surface.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/ComPointer.h"
#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"

namespace {

// Some writers append a little data after the end-of-image marker.
constexpr std::size_t kTrailerAllowance = 4096;

// The whole regular file, or nothing when it cannot be read or is larger than the cap.
[[nodiscard]] std::vector<std::byte> ReadWhole(const std::string& name) {
  const UniqueHandle file(CreateFileW(Widen(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER size{};
  if (!file.Valid() || GetFileType(file.Get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.Get(), &size) ||
      size.QuadPart <= 0 || size.QuadPart > kMaxPictureFileBytes) {
    return {};
  }
  std::vector<std::byte> bytes(static_cast<std::size_t>(size.QuadPart));
  DWORD got = 0;
  if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) || got != bytes.size()) {
    return {};
  }
  return bytes;
}

[[nodiscard]] bool HasEndOfImage(std::span<const std::byte> bytes) {
  const std::size_t from = bytes.size() > kTrailerAllowance ? bytes.size() - kTrailerAllowance : 0;
  for (std::size_t i = from; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == std::byte{0xFF} && bytes[i + 1] == std::byte{0xD9}) return true;
  }
  return false;
}

struct FrameSize {
  UINT width = 0;
  UINT height = 0;
};

// The picture's size from its frame header (SOFn), read from the markers
// before the decoder sees a byte: a decoder may decode the whole picture
// as soon as it is opened (Wine's does), so a bomb must be refused first.
[[nodiscard]] std::optional<FrameSize> JpegFrameSize(std::span<const std::byte> bytes) {
  auto at = [&](std::size_t i) { return std::to_integer<unsigned>(bytes[i]); };
  if (bytes.size() < 4 || at(0) != 0xFF || at(1) != 0xD8) return std::nullopt;
  std::size_t i = 2;
  while (i + 4 <= bytes.size()) {
    if (at(i) != 0xFF) return std::nullopt;
    const unsigned marker = at(i + 1);
    if (marker == 0xFF) {  // fill bytes before a marker
      ++i;
      continue;
    }
    if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the scan
    const std::size_t length = at(i + 2) << 8 | at(i + 3);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || i + 9 > bytes.size()) return std::nullopt;
      return FrameSize{at(i + 7) << 8 | at(i + 8), at(i + 5) << 8 | at(i + 6)};
    }
    if (length < 2) return std::nullopt;
    i += 2 + length;
  }
  return std::nullopt;
}

[[nodiscard]] bool SizeAcceptable(UINT width, UINT height, const PictureLimits& limits) {
  return width > 0 && height > 0 && limits.side > 0 && width <= static_cast<UINT>(limits.side) &&
         height <= static_cast<UINT>(limits.side) && int64_t{width} * height * 4 <= limits.pixelBytes;
}

[[nodiscard]] bool Decode(std::span<const std::byte> bytes, const PictureLimits& limits, Surface& picture) {
  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapDecoder> decoder;
  ComPointer<IWICBitmapFrameDecode> frame;
  if (FAILED(
          CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Receive()))) ||
      FAILED(factory->CreateStream(stream.Receive())) ||
      // The stream only reads the bytes.
      FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(reinterpret_cast<const BYTE*>(bytes.data())),
                                          static_cast<DWORD>(bytes.size()))) ||
      // The JPEG decoder alone, as on Linux: a file of another format is no picture of ours.
      FAILED(factory->CreateDecoder(GUID_ContainerFormatJpeg, nullptr, decoder.Receive())) ||
      FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand)) ||
      FAILED(decoder->GetFrame(0, frame.Receive()))) {
    return false;
  }
  UINT width = 0;
  UINT height = 0;
  if (FAILED(frame->GetSize(&width, &height)) || !SizeAcceptable(width, height, limits))
    return false;  // as the header said
  ComPointer<IWICBitmapSource> pixels;
  if (FAILED(WICConvertBitmapSource(GUID_WICPixelFormat32bppBGR, frame.Get(), pixels.Receive()))) return false;
  Surface decoded(static_cast<int>(width), static_cast<int>(height));
  if (decoded.Bits() == nullptr) return false;
  const UINT stride = width * 4;
  if (FAILED(pixels->CopyPixels(nullptr, stride, stride * height, reinterpret_cast<BYTE*>(decoded.Bits())))) {
    return false;
  }
  // 32bppBGR leaves the fourth byte undefined; a Surface's is set.
  uint32_t* bits = decoded.Bits();
  for (std::size_t i = 0; i < std::size_t{width} * height; ++i) bits[i] |= 0xFF000000u;
  picture = std::move(decoded);
  return true;
}

}  // namespace

bool LoadPicture(Surface& surface, const std::string& name) { return LoadPictureBytes(surface, ReadWhole(name)); }

bool LoadPictureBytes(Surface& surface, std::span<const std::byte> bytes, const PictureLimits& limits) {
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(kMaxPictureFileBytes) || !HasEndOfImage(bytes)) {
    return false;
  }
  const std::optional<FrameSize> size = JpegFrameSize(bytes);
  if (!size || !SizeAcceptable(size->width, size->height, limits)) return false;
  const ComApartment apartment;
  return Decode(bytes, limits, surface);
}
