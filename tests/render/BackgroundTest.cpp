/*
 * Covers the way from a background change to the picture on the glass: FileSearch lists matches on
 * the mapped drive m:, BackgroundSearch steps through them and yields a bare file name, and
 * LoadPicture reads that name from the current folder into a Surface. The search is a single
 * object shared by the whole process, so its position carries over between glasses, and tests call
 * Restart where they need a known start. Files on the drive supply names only; the pictures that
 * get loaded are written to the working folder.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/FileSearch.h"
#include "platform/PictureLoader.h"
#include "render/BackgroundSearch.h"
#include "testing/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;

// Match(3) gives "p3.jpg". The tests stay with single digits, so the order of the names is also
// the order of the numbers.
std::string Match(int number) {
  std::string name = std::to_string(number);
  name.insert(0, 1, 'p');
  name.append(".jpg");
  return name;
}

class BackgroundTest : public ::testing::Test {
 protected:
  // Maps m: to a folder holding the given (empty) files.
  fs::path MapDrive(const std::vector<std::string>& names) {
    fs::path drive = dir_.Path() / "drive-m";
    fs::create_directories(drive);
    for (const std::string& name : names) {
      std::ofstream(drive / name).put('x');
    }
    setenv("VORDEX_DRIVE_M", drive.c_str(), 1);
    return drive;
  }

  static void WriteJpeg(const fs::path& path, int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPEG", 95));
  }

  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

  ScopedWorkDir dir_;
};

TEST_F(BackgroundTest, ChangesStepTwentyTimesThroughACycleOfMatchesPlusOne) {
  struct Case {
    int matches;
    std::vector<int> reached;
  };
  // A change is twenty steps, and the cycle has one more place than there are matches: the extra
  // step finds nothing and leaves the last name standing. With 5 matches the cycle is 6, so 20, 40
  // and 60 steps leave remainders 2, 4 and 0, which give matches 2, 4 and 5. With 3 matches, 20
  // divides evenly by 4, so each change lands on match 3.
  const std::vector<Case> cases{
      {1, {1, 1, 1, 1}}, {2, {2, 1, 2, 2, 1, 2}}, {3, {3, 3, 3}}, {5, {2, 4, 5, 2, 4, 5}}, {6, {6, 5, 4, 3, 2, 1, 6}},
  };
  for (const Case& c : cases) {
    // Without this the shared search would go on from wherever the previous case left it, and the
    // expected numbers would not hold.
    BackgroundSearch::Shared().Restart();
    std::vector<std::string> names;
    for (int i = 1; i <= c.matches; ++i) names.push_back(Match(i));
    const fs::path drive = MapDrive(names);
    for (size_t k = 0; k < c.reached.size(); ++k) {
      EXPECT_EQ(BackgroundSearch::Shared().Advance(), Match(c.reached[k])) << c.matches << " matches, change " << k + 1;
    }
    fs::remove_all(drive);
  }
}

TEST_F(BackgroundTest, NoMatchOrNoDriveGivesTheFallbackEveryTime) {
  for (int change = 0; change < 3; ++change) {
    EXPECT_EQ(BackgroundSearch::Shared().Advance(), "706065.jpg") << "unmapped drive, change " << change;
  }
  MapDrive({"notes.txt", "picture.jpeg"});
  BackgroundSearch::Shared().Restart();
  for (int change = 0; change < 3; ++change) {
    EXPECT_EQ(BackgroundSearch::Shared().Advance(), "706065.jpg") << "no match, change " << change;
  }
}

TEST_F(BackgroundTest, SearchThatFailedToStartIsClosedByTheNextStepBeforeARestart) {
  EXPECT_EQ(BackgroundSearch::Shared().Advance(), "706065.jpg");
  MapDrive({Match(1), Match(2)});
  // One step closes the failed search, then 19 run the cycle of three: match 1, then match 2.
  EXPECT_EQ(BackgroundSearch::Shared().Advance(), Match(1));
  // Now 39 steps have run since the failed search was closed. 39 divides evenly by three, so this
  // is the step past the end, which keeps the name of match 2.
  EXPECT_EQ(BackgroundSearch::Shared().Advance(), Match(2));
}

TEST_F(BackgroundTest, EveryGlassStepsTheOneSearchOfTheProgram) {
  std::vector<std::string> names;
  for (int i = 1; i <= 5; ++i) {
    names.push_back(Match(i));
    // The width encodes the number, 816 for match 1 up to 880 for match 5, so a composition's
    // width tells which picture was loaded.
    WriteJpeg(Match(i), 800 + 16 * i, 500, Qt::gray);
  }
  MapDrive(names);
  NullTextPainter text;
  PaintedGlass first(text);         // match 2
  PaintedGlass second(text);        // match 4, where a search of its own would give 2 again
  first.painter->NextBackground();  // match 5
  EXPECT_EQ(first.painter->Composition().Width(), 800 + 16 * 5);
  // The change made through the first glass moves the shared search but must leave the picture
  // already loaded in the second alone.
  EXPECT_EQ(second.painter->Composition().Width(), 800 + 16 * 4);
}

TEST_F(BackgroundTest, SearchMatchesRegularFilesByWildcardIgnoringCase) {
  // Only the first two names fit the pattern: the third merely contains .jpg, the fourth ends in
  // .jpeg, and the folder made below has a fitting name but is no regular file. The expected list
  // is in name order, not in the order of creation.
  const fs::path drive = MapDrive({"b.JPG", "a.jpg", "c.jpg.txt", "d.jpeg"});
  fs::create_directories(drive / "folder.jpg");
  FileSearch search;
  std::vector<std::string> found;
  // Start already delivers the first match, so the name is read before Next is called; both return
  // false when there is nothing to deliver.
  for (bool more = search.Start("m:\\*.jpg"); more; more = search.Next()) found.push_back(search.Name());
  EXPECT_EQ(found, (std::vector<std::string>{"a.jpg", "b.JPG"}));
  EXPECT_EQ(search.Name(), "b.JPG") << "the record keeps the last match";
  EXPECT_FALSE(search.Start("q:\\*.jpg")) << "an unmapped drive does not exist";
}

TEST_F(BackgroundTest, PictureReachedIsLoadedByItsBareNameFromTheCurrentFolder) {
  MapDrive({"a.jpg", "b.jpg"});
  WriteJpeg("a.jpg", 900, 600, Qt::red);
  WriteJpeg("b.jpg", 1000, 700, Qt::blue);
  NullTextPainter text;
  PaintedGlass rig(text);  // the constructor's change reaches match 2
  EXPECT_EQ(rig.painter->Composition().Width(), 1000);
  EXPECT_EQ(rig.painter->Composition().Height(), 700);
  rig.painter->NextBackground();  // match 1
  EXPECT_EQ(rig.painter->Composition().Width(), 900);
  EXPECT_EQ(rig.painter->Composition().Height(), 600);
}

TEST_F(BackgroundTest, FallbackPictureSmallerThanTheGlassSitsAtTheTopLeftOfAFullStore) {
  WriteJpeg("706065.jpg", 100, 50, QColor(0, 255, 0));
  NullTextPainter text;
  PaintedGlass rig(text);
  const Surface& composition = rig.painter->Composition();
  EXPECT_EQ(composition.Width(), 800);
  EXPECT_EQ(composition.Height(), 500);
  const uint32_t picture = composition.ColorAt(50, 25);
  // JPEG is lossy, so the green and low channels are compared with a tolerance of 8 instead of
  // exactly.
  EXPECT_NEAR(static_cast<int>(picture >> 8 & 0xFF), 255, 8) << std::hex << picture;
  EXPECT_NEAR(static_cast<int>(picture & 0xFF), 0, 8) << std::hex << picture;
  // This point lies outside the 100 x 50 picture, where the store holds 0. DrawAll must still show
  // the background colour in the window's far corner.
  EXPECT_EQ(composition.ColorAt(400, 300), 0u);
  rig.painter->DrawAll(rig.window);
  EXPECT_EQ(rig.window.Pixels().ColorAt(799, 499), GlassPainter::kBackground);
}

TEST_F(BackgroundTest, BrokenOrOversizedPicturesChangeNothing) {
  QImage noise(256, 256, QImage::Format_RGB32);
  for (int y = 0; y < 256; ++y) {
    // The shift binds tighter than the OR, so the hash is moved down to the 24 colour bits first
    // and the opaque alpha byte is added after. Noise compresses badly, which leaves plenty of
    // image data to cut off below.
    for (int x = 0; x < 256; ++x)
      noise.setPixel(x, y, static_cast<QRgb>(0xFF000000u | (x * 7919u + y * 104729u) * 2654435761u >> 8));
  }
  ASSERT_TRUE(noise.save("good.jpg", "JPEG", 90));
  const std::string good = Bytes("good.jpg");
  // A claimed size of 60000 x 60000 written into the frame header.
  std::string bomb = good;
  // FF C0 is the baseline JPEG frame marker; the search starts at 2 to pass the start-of-image
  // marker. After the marker come two bytes of length and one of precision, so the height is at
  // offset 5 and the width at 7.
  const size_t frame = bomb.find("\xFF\xC0", 2);
  ASSERT_NE(frame, std::string::npos);
  for (size_t at : {frame + 5, frame + 7}) {
    // Sizes are stored high byte first: 0xEA60 is 234 * 256 + 96, which is 60000.
    bomb[at] = static_cast<char>(0xEA);
    bomb[at + 1] = static_cast<char>(0x60);
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The header-only case ends after the frame's component count, before the component entries. The
  // bytes of png.jpg are left empty because the loop saves a real PNG under that name, which must
  // be refused despite being a valid picture.
  const std::vector<Case> cases{
      {"empty.jpg", ""},
      {"garbage.jpg", std::string(4096, 'q')},
      {"truncated.jpg", good.substr(0, good.size() / 2)},
      {"header-only.jpg", good.substr(0, frame + 10)},
      {"bomb.jpg", bomb},
      {"png.jpg", ""},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) == "png.jpg") {
      QImage(8, 8, QImage::Format_RGB32).save("png.jpg", "PNG");
    } else {
      WriteBytes(c.name, c.bytes);
    }
    // A known size and colour make any change visible: a failed load must leave both the
    // dimensions and the pixels as they were.
    Surface surface(3, 2);
    surface.Fill({0, 0, 3, 2}, 0x00ABCDEF);
    EXPECT_FALSE(LoadPicture(surface, c.name)) << c.name;
    EXPECT_EQ(surface.Width(), 3) << c.name;
    EXPECT_EQ(surface.ColorAt(2, 1), 0x00ABCDEFu) << c.name;
  }
  Surface surface;
  EXPECT_FALSE(LoadPicture(surface, "missing.jpg"));
  EXPECT_FALSE(LoadPicture(surface, "."));
  // The undamaged file loads, so the refusals above come from the damage and not from the source
  // picture.
  EXPECT_TRUE(LoadPicture(surface, "good.jpg"));
  EXPECT_EQ(surface.Width(), 256);
  EXPECT_EQ(surface.Height(), 256);
}

TEST_F(BackgroundTest, FileLargerThanTheCapIsNotRead) {
  WriteJpeg("big.jpg", 16, 16, Qt::white);
  // The picture at the front is still valid and small, so the file's length, one byte over the
  // cap, is the reason to refuse it.
  fs::resize_file("big.jpg", static_cast<uintmax_t>(kMaxPictureFileBytes) + 1);  // sparse
  Surface surface(2, 2);
  EXPECT_FALSE(LoadPicture(surface, "big.jpg"));
  EXPECT_EQ(surface.Width(), 2);
}

}  // namespace
