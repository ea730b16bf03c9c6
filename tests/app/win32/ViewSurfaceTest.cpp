// The view surface's copies onto a device context: each pixel lands where it
// is on the surface (the DIB's rows top down, whatever rectangle is copied),
// and what lies beyond the surface's pixels is black.
#include "app/win32/ViewSurface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

constexpr int kDeviceWidth = 48;
constexpr int kDeviceHeight = 32;
constexpr uint32_t kUntouched = 0x00ABCDEF;

// A memory device context over a 32-bit top-down DIB section, all kUntouched.
class DeviceFixture : public testing::Test {
 protected:
  void SetUp() override {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = kDeviceWidth;
    info.bmiHeader.biHeight = -kDeviceHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap_, nullptr);
    previous_ = SelectObject(dc_, bitmap_);
    device_ = static_cast<uint32_t*>(bits);
    for (int i = 0; i < kDeviceWidth * kDeviceHeight; ++i) device_[i] = kUntouched;
    // A surface of 32 x 20 whose every pixel tells its place.
    surface_.Resize(32, 20);
    Surface frame(32, 20);
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 32; ++x) frame.Bits()[y * 32 + x] = PixelOf(x, y);
    }
    surface_.CopyChanged(frame, {0, 0, 32, 20});
  }
  void TearDown() override {
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }

  static uint32_t PixelOf(int x, int y) {
    return 0xFF000000u | static_cast<uint32_t>(y) << 8 | static_cast<uint32_t>(x);
  }
  // The device's pixel without the byte GDI leaves alone.
  [[nodiscard]] uint32_t At(int x, int y) const {
    GdiFlush();
    return device_[y * kDeviceWidth + x] & 0x00FFFFFF;
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ previous_ = nullptr;
  uint32_t* device_ = nullptr;
  ViewSurface surface_;
};

TEST_F(DeviceFixture, ARectangleInsideLandsInPlaceAndNothingElseChanges) {
  const PixelRect copied = surface_.CopyTo(dc_, {5, 3, 10, 4});
  EXPECT_EQ(copied.x, 5);
  EXPECT_EQ(copied.y, 3);
  EXPECT_EQ(copied.width, 10);
  EXPECT_EQ(copied.height, 4);
  for (int y = 0; y < kDeviceHeight; ++y) {
    for (int x = 0; x < kDeviceWidth; ++x) {
      const bool inside = x >= 5 && x < 15 && y >= 3 && y < 7;
      ASSERT_EQ(At(x, y), inside ? PixelOf(x, y) & 0x00FFFFFF : kUntouched) << x << "," << y;
    }
  }
}

TEST_F(DeviceFixture, BeyondThePixelsIsBlackAndOnlyThePixelsCount) {
  const PixelRect copied = surface_.CopyTo(dc_, {28, 16, 12, 10});
  EXPECT_EQ(copied.x, 28);
  EXPECT_EQ(copied.y, 16);
  EXPECT_EQ(copied.width, 4);
  EXPECT_EQ(copied.height, 4);
  for (int y = 16; y < 26; ++y) {
    for (int x = 28; x < 40; ++x) {
      const bool onSurface = x < 32 && y < 20;
      ASSERT_EQ(At(x, y), onSurface ? PixelOf(x, y) & 0x00FFFFFF : 0u) << x << "," << y;
    }
  }
  EXPECT_EQ(At(27, 16), kUntouched);
  EXPECT_EQ(At(40, 25), kUntouched);
  EXPECT_EQ(At(28, 26), kUntouched);
}

TEST_F(DeviceFixture, TheLastRowsComeFromTheirOwnRows) {
  surface_.CopyTo(dc_, {0, 19, 32, 1});
  for (int x = 0; x < 32; ++x) ASSERT_EQ(At(x, 19), PixelOf(x, 19) & 0x00FFFFFF) << x;
  EXPECT_EQ(At(0, 18), kUntouched);
}

}  // namespace
