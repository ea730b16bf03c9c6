// Pictures that are broken, hostile or not pictures at all, one by one through
// the loader and by the hundred through the picture search and the glass.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "game/Glass.h"
#include "headless/HeadlessHost.h"
#include "platform/PictureLoader.h"
#include "platform/Surface.h"
#include "platform/TextPainter.h"
#include "render/GlassPainter.h"
#include "testing/PaintedHost.h"
#include "testing/TempDirTest.h"
#include "tests/hardening/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// Encodes a plain picture in memory, writing through the buffer into the returned bytes. The
// colour follows from the size and stays within 0 to 255: 24 by 16 gives red 64, green 90, blue
// 184. A progressive picture has frame marker C2 instead of C0.
QByteArray Jpeg(int width, int height, bool progressive = false) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(qRgb(40 + width % 200, 90, 200 - height % 150));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(80);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

// The same picture with its frame header claiming another size: decoding it
// would need width x height x 4 bytes.
QByteArray WithClaimedSize(QByteArray jpeg, int width, int height) {
  // Stops at the first frame marker. The bound keeps at + 8, the last byte written below, inside
  // the array; if no marker turns up, the bytes go back unchanged.
  for (qsizetype at = 0; at + 8 < jpeg.size(); ++at) {
    // Plain char may be signed, so 0xFF would compare as -1 without the cast.
    const auto marker = static_cast<unsigned char>(jpeg[at + 1]);
    if (static_cast<unsigned char>(jpeg[at]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
      // After the two marker bytes come two of length and one of precision, then height before
      // width, high byte first: 9000 is stored as 0x23, 0x28.
      jpeg[at + 5] = static_cast<char>(height >> 8);
      jpeg[at + 6] = static_cast<char>(height & 0xFF);
      jpeg[at + 7] = static_cast<char>(width >> 8);
      jpeg[at + 8] = static_cast<char>(width & 0xFF);
      break;
    }
  }
  return jpeg;
}

void Write(const fs::path& path, const QByteArray& bytes) {
  // The temporary stream closes at the end of the statement, so the file is complete before a
  // caller resizes or loads it.
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

// Bomb, TooWide and TooManyPixels share the same 16 by 16 picture data and differ only in the size
// they claim.
enum class Kind { Good, Truncated, Garbage, Empty, Bomb, TooWide, TooManyPixels, HugeFile, Png, Directory };

struct PictureCase {
  // Also becomes the test's name, so it must be unique and hold only letters and digits.
  const char* label;
  Kind kind;
  // A case with true here must also decode to 24 by 16, the size the test expects.
  bool loads;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.label; }

void Make(const fs::path& path, Kind kind) {
  switch (kind) {
    case Kind::Good:
      Write(path, Jpeg(24, 16));
      break;
    case Kind::Truncated:
      Write(path, Jpeg(64, 64).left(200));
      break;
    case Kind::Garbage:
      Write(path, QByteArray(3000, '\x5A').prepend("\xFF\xD8\xFF\xE0"));
      break;
    case Kind::Empty:
      Write(path, {});
      break;
    case Kind::Bomb:
      // 65500 by 65500 at four bytes a pixel would take about 17 GB.
      Write(path, WithClaimedSize(Jpeg(16, 16), 65500, 65500));
      break;
    case Kind::TooWide:
      // Only 72,000 pixels, so it is the side of 9000 that is extreme, not the area.
      Write(path, WithClaimedSize(Jpeg(16, 16), 9000, 8));
      break;
    case Kind::TooManyPixels:
      // Both sides are shorter than the 9000 of TooWide, but together they make 64 million pixels.
      Write(path, WithClaimedSize(Jpeg(16, 16), 8000, 8000));
      break;
    case Kind::HugeFile:
      Write(path, Jpeg(8, 8));
      // The file still begins with a whole 8 by 8 JPEG, so the picture itself gives no reason to
      // refuse it; the length does.
      fs::resize_file(path, std::uintmax_t{48} << 20);  // sparse: costs no disk
      break;
    case Kind::Png: {
      QByteArray png;
      QBuffer buffer(&png);
      buffer.open(QIODevice::WriteOnly);
      QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
      Write(path, png);
      break;
    }
    case Kind::Directory:
      fs::create_directory(path);
      break;
  }
}

class HostilePicture : public TempDirTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(HostilePicture, LoadsOnlyAWholePictureWithinTheLimitsAndOtherwiseChangesNothing) {
  Make("picture.jpg", GetParam().kind);
  Surface surface(7, 5);
  // A known size and colour beforehand make any change by a failed load visible.
  surface.Fill({0, 0, 7, 5}, 0x00ABCDEF);
  EXPECT_EQ(LoadPicture(surface, "picture.jpg"), GetParam().loads);
  if (GetParam().loads) {
    EXPECT_EQ(surface.Width(), 24);
    EXPECT_EQ(surface.Height(), 16);
  } else {
    // The size is asserted, not just expected, because the far corner read below exists only on a
    // 7 by 5 surface.
    ASSERT_EQ(surface.Width(), 7);
    ASSERT_EQ(surface.Height(), 5);
    EXPECT_EQ(surface.ColorAt(6, 4), 0x00ABCDEFu);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HostilePicture,
    testing::Values(PictureCase{"Good", Kind::Good, true}, PictureCase{"Truncated", Kind::Truncated, false},
                    PictureCase{"Garbage", Kind::Garbage, false}, PictureCase{"Empty", Kind::Empty, false},
                    PictureCase{"DecompressionBomb", Kind::Bomb, false}, PictureCase{"TooWide", Kind::TooWide, false},
                    PictureCase{"TooManyPixels", Kind::TooManyPixels, false},
                    PictureCase{"HugeFile", Kind::HugeFile, false}, PictureCase{"PngNamedJpg", Kind::Png, false},
                    PictureCase{"Directory", Kind::Directory, false}),
    [](const testing::TestParamInfo<PictureCase>& param) { return std::string(param.param.label); });

class HostilePictureFile : public TempDirTest {};

// The fallback name is opened without a search, so it may be anything; a FIFO
// with no writer must not block the game's tick.
TEST_F(HostilePictureFile, AFifoUnderThePicturesNameDoesNotBlock) {
  ASSERT_EQ(mkfifo("706065.jpg", 0600), 0);
  // Opening a FIFO for reading can itself wait for a writer, so the load runs in a child with a
  // ten second limit.
  const int status = RunInChild(
      [] {
        Surface surface(3, 3);
        return LoadPicture(surface, "706065.jpg") ? 1 : 0;
      },
      std::chrono::seconds(10));
  EXPECT_EQ(status, 0) << "-2: the load blocked on the FIFO, -1: it crashed, 1: it loaded";
}

// 300 matches (301 steps per cycle, prime to the 20 steps per change), so 301
// changes reach every file once: good pictures of many sizes, broken ones, a
// bomb, and names that match but are no regular files.
class PictureFolder : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    int made = 0;
    const Kind broken[] = {Kind::Truncated, Kind::Garbage, Kind::Empty, Kind::TooWide, Kind::Png};
    // Widths run from 1 to 97 and heights from 1 to 61, and the even numbers are progressive.
    for (; made < 240; ++made) Write(Dir() / Name(made), Jpeg(1 + made % 97, 1 + made % 61, made % 2 == 0));
    // Numbers 240 to 298 take the five broken kinds in turn: 240 is truncated, 244 a PNG.
    for (; made < 299; ++made) Make(Dir() / Name(made), broken[made % std::size(broken)]);
    Make(Dir() / Name(made++), Kind::Bomb);
    ASSERT_EQ(made, 300);
    // The next three match by name but stay outside the count of 300.
    fs::create_directory(Dir() / "folder.jpg");
    fs::create_symlink("gone.jpg", Dir() / "dangling.jpg");
    ASSERT_EQ(mkfifo((Dir() / "pipe.jpg").c_str(), 0600), 0);
    Write(Dir() / "notes.txt", "not a picture");
    setenv("VORDEX_DRIVE_M", Dir().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("VORDEX_DRIVE_M");
    TempDirTest::TearDown();
  }
  static std::string Name(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%d.jpg", 1000 + i);
    return name;
  }
};

TEST_F(PictureFolder, EveryChangeKeepsTheStoreWithinTheLimitsAndTheGamePlaysOn) {
  const int status = RunInChild([] {
    NullTextPainter text;
    CGlass glass(80, 50);
    GlassPainter painter(glass, text);
    HeadlessHost::Options options = PaintedOptions();
    options.records = false;
    HeadlessHost host(options);
    int largest = 0;
    for (int change = 0; change < 301; ++change) {
      painter.NextBackground();
      const Surface& store = painter.Composition();
      // The larger of the two limits applies, since the glass may itself exceed the picture limit.
      if (store.Width() > std::max(kMaxPictureSide, glass.PixelWidth()) ||
          store.Height() > std::max(kMaxPictureSide, glass.PixelHeight()))
        return 1;
      largest = std::max(largest, store.Width() * store.Height());
      host.Drawing().NextBackground();
      host.RunUntilTimer1(change + 1);
    }
    // Guards against an empty pass: if the store had no area after every change, the limit check
    // above would prove nothing.
    return largest > 0 ? 0 : 2;
  });
  EXPECT_EQ(status, 0) << "-2: hung, -1: crashed, 1: a store beyond the limits, 2: no picture was ever drawn on";
}

}  // namespace
