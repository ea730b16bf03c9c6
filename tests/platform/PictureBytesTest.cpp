// Pictures from bytes already read, under the caller's limits: a picture
// within them loads, one over them or a cut-off copy leaves the surface as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <span>
#include <string>

#include "platform/PictureLoader.h"
#include "platform/Surface.h"
#include "testing/Files.h"

namespace {

TEST(PictureBytes, LoadsWithinTheLimitsAndRefusesBeyondThem) {
  const Bytes tiny = FileBytes(std::string(VORDEX_PICTURES) + "tiny-8x8.jpg");
  ASSERT_FALSE(tiny.empty());
  // The first half of a real picture, so the data starts out valid and fails only further on.
  const Bytes cut(tiny.begin(), tiny.begin() + static_cast<std::ptrdiff_t>(tiny.size() / 2));
  struct Case {
    const char* what;
    const Bytes* bytes;
    PictureLimits limits;
    bool loads;
  };
  // Limits are the longest side and the pixel bytes at four per pixel. The 8x8 picture needs 8 * 8
  // * 4 = 256 bytes: 256 loads and 255 is refused, so both limits are inclusive.
  const Case cases[] = {
      {"the game's limits", &tiny, {}, true},
      {"exactly at the limits", &tiny, {8, 8 * 8 * 4}, true},
      {"a side over the limit", &tiny, {7, kMaxPictureBytes}, false},
      {"more pixel bytes than allowed", &tiny, {8192, 8 * 8 * 4 - 1}, false},
      {"cut off", &cut, {}, false},
      {"no bytes", nullptr, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The size and colour differ from the picture's, so a refused load that had resized or painted
    // the surface would show.
    Surface surface(5, 3);
    surface.Fill({0, 0, 5, 3}, 0x00123456);
    const std::span<const std::byte> bytes =
        c.bytes != nullptr ? std::span<const std::byte>(*c.bytes) : std::span<const std::byte>();
    EXPECT_EQ(LoadPictureBytes(surface, bytes, c.limits), c.loads);
    EXPECT_EQ(surface.Width(), c.loads ? 8 : 5);
    EXPECT_EQ(surface.Height(), c.loads ? 8 : 3);
    if (!c.loads) {
      // The last pixel of the 5x3 surface.
      EXPECT_EQ(surface.ColorAt(4, 2), 0x00123456u);
    }
  }
}

}  // namespace
