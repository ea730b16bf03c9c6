// JPEG pictures through the Windows Imaging Component, on the fuzz corpus's
// files: real pictures become the store at their size in their colours, and
// every file that is no whole, small enough JPEG leaves the surface as it was.
#include "platform/PictureLoader.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/Surface.h"
#include "testing/Files.h"
#include "testing/TempDirectory.h"

namespace {

[[nodiscard]] std::string Corpus(const char* name) { return std::string(VORDEX_PICTURES) + name; }

TEST(PictureLoaderWin32, APictureBecomesTheStoreAtItsSizeAndColours) {
  struct Case {
    const char* file;
    int width;
    int height;
    uint32_t topLeft;  // 0x00BBGGRR
  };
  const Case cases[] = {
      {"tiny-8x8.jpg", 8, 8, 0x000000FE},
      {"progressive-gray-16x12.jpg", 16, 12, 0x00FFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Surface surface(3, 3);
    ASSERT_TRUE(LoadPicture(surface, Corpus(c.file)));
    EXPECT_EQ(surface.Width(), c.width);
    EXPECT_EQ(surface.Height(), c.height);
    const uint32_t pixel = surface.ColorAt(0, 0);
    for (int shift = 0; shift < 24; shift += 8) {
      EXPECT_NEAR(static_cast<int>(pixel >> shift & 0xFF), static_cast<int>(c.topLeft >> shift & 0xFF), 3) << shift;
    }
    EXPECT_EQ(surface.Bits()[0] >> 24, 0xFFu);
  }
}

// Bombs whose header claims 65500 pixels a side, cut-off, empty, foreign and
// missing files: refused before any decoding, the surface untouched.
TEST(PictureLoaderWin32, AnythingElseLeavesTheSurfaceAsItWas) {
  TempDirectory dir;
  WriteBytes("a.bmp", Bytes{std::byte{'B'}, std::byte{'M'}, std::byte{0xFF}, std::byte{0xD9}});
  const std::string files[] = {
      Corpus("bomb-65500x65500.jpg"),
      Corpus("wide-65500x1.jpg"),
      Corpus("truncated.jpg"),
      Corpus("empty.jpg"),
      Corpus("not-a-picture.jpg"),
      "missing.jpg",
      "a.bmp",
      ".",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    Surface surface(5, 4);
    surface.Fill({0, 0, 5, 4}, 0x00123456);
    EXPECT_FALSE(LoadPicture(surface, file));
    EXPECT_EQ(surface.Width(), 5);
    EXPECT_EQ(surface.Height(), 4);
    EXPECT_EQ(surface.ColorAt(4, 3), 0x00123456u);
  }
}

}  // namespace
