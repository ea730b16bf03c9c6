// PNG files through the Windows Imaging Component's PNG encoder, as 8-bit RGB
// without alpha, which is what the Linux build writes.
#include "tools/PngFile.h"

#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Surface.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/ComPointer.h"
#include "platform/win32/WideText.h"

// Returns false for an empty surface before any file is made, and for the first encoder step that
// fails.
bool SavePng(const Surface& pixels, const std::string& path) {
  const int width = pixels.Width();
  const int height = pixels.Height();
  if (pixels.Bits() == nullptr || width <= 0 || height <= 0) return false;
  // Declared before the COM pointers, so that they are released before the apartment closes.
  const ComApartment apartment;
  ComPointer<IWICImagingFactory> factory;
  ComPointer<IWICStream> stream;
  ComPointer<IWICBitmapEncoder> encoder;
  ComPointer<IWICBitmapFrameEncode> frame;
  ComPointer<IPropertyBag2> properties;
  // The order is fixed, since each step uses an object received by an earlier one; || stops at the
  // first failure, before a null pointer could be used.
  if (FAILED(
          CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.Receive()))) ||
      FAILED(factory->CreateStream(stream.Receive())) ||
      FAILED(stream->InitializeFromFilename(Widen(path).c_str(), GENERIC_WRITE)) ||
      FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Receive())) ||
      FAILED(encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
      FAILED(encoder->CreateNewFrame(frame.Receive(), properties.Receive())) ||
      FAILED(frame->Initialize(properties.Get())) ||
      FAILED(frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height)))) {
    return false;
  }
  // SetPixelFormat writes back the format the encoder will really take, so success alone does not
  // prove that the rows below match it.
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) return false;
  // A Surface's 0xFFRRGGBB words are B, G, R and an opaque byte in memory: the opaque byte goes.
  const UINT stride = static_cast<UINT>(width) * 3;
  std::vector<BYTE> row(stride);
  for (int y = 0; y < height; ++y) {
    // Surface rows follow each other without padding, so row y starts y * width words in.
    const uint32_t* source = pixels.Bits() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      // The word 0xFF112233 becomes the bytes 33, 22, 11.
      row[static_cast<std::size_t>(x) * 3] = static_cast<BYTE>(source[x]);
      row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<BYTE>(source[x] >> 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<BYTE>(source[x] >> 16);
    }
    // Each call continues below the rows already written, so they must go from top to bottom.
    if (FAILED(frame->WritePixels(1, stride, stride, row.data()))) return false;
  }
  // The frame has to be committed before its encoder, and the file is complete only after both.
  return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}
