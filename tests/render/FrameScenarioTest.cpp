// Whole headless games on the real painter, every frame checked against the
// same frame composed in full. A reference painter gets every call of the
// drawing side first, each time after forgetting its frame, so that it
// composes, restores and sends everything as a full frame does; it draws on
// its own surfaces and window. The random state goes back to where it was and
// the painter under test makes the same call: the states must agree, and after
// every frame (and every rate text) so must the glass areas of the windows.
// The game's window keeps what it was shown: after every present it must show
// every pixel of its surface.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "game/Snapshot.h"
#include "headless/HeadlessHost.h"
#include "platform/QtTextPainter.h"
#include "testing/Files.h"
#include "testing/RenderTestSupport.h"

namespace {

namespace fs = std::filesystem;

QtTextPainter& Fonts() {
  static QtTextPainter text;
  return text;
}

// The first pixel of the glass area where two windows differ, as "x,y"; empty when none does.
std::string FirstDifference(const Surface& a, const Surface& b, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const uint32_t* rowA = a.Bits() + static_cast<size_t>(y) * a.Width();
    const uint32_t* rowB = b.Bits() + static_cast<size_t>(y) * b.Width();
    if (std::memcmp(rowA, rowB, static_cast<size_t>(width) * sizeof(uint32_t)) == 0) continue;
    for (int x = 0; x < width; ++x) {
      if (rowA[x] != rowB[x]) return std::to_string(x) + "," + std::to_string(y);
    }
  }
  return {};
}

class CheckedDrawing final : public GlassDrawing {
 public:
  CheckedDrawing(const CGlass& glass, const ScreenWindow& window)
      : glass_(glass), window_(window), painter_(glass, Fonts()), reference_(glass, Fonts()) {
    TakePicture();  // each constructor stepped the picture search: the reference gets the painter's
  }

  void PaintTiles() override {
    Both([](GlassPainter& p) { p.PaintTiles(); });
  }
  void DrawField() override {
    Both([](GlassPainter& p) { p.DrawField(); });
  }
  void FinishFrame(WindowSurface& destination) override {
    SendTo(destination);
    Both([&](GlassPainter& p) { p.FinishFrame(&p == &reference_ ? scratch_ : destination); });
    ++frames;
    CompareWindows("frame");
    CompareCompositions();
    if (!window_.Held()) CheckScreen();
  }
  void SaveFrame() override {
    Both([](GlassPainter& p) { p.SaveFrame(); });
  }
  void RestoreFrame() override {
    Both([](GlassPainter& p) { p.RestoreFrame(); });
  }
  void BlitTile(int x, int y, const GlassCell& cell) override {
    Both([&](GlassPainter& p) { p.BlitTile(x, y, cell); });
  }
  void NextBackground() override {
    painter_.NextBackground();
    TakePicture();
    ++pictures;
  }
  void DrawRateText(WindowSurface& destination, int rate) override {
    SendTo(destination);
    Both([&](GlassPainter& p) { p.DrawRateText(&p == &reference_ ? scratch_ : destination, rate); });
    ++rateTexts;
    CompareWindows("rate text");
    CheckScreen();
  }

  // A write onto the composition from outside, on both painters.
  void Scribble(PixelRect rect) {
    painter_.WritableComposition().Fill(rect, 0x00FF00);
    reference_.WritableComposition().Fill(rect, 0x00FF00);
  }

  void CheckScreen() {
    if (!failure.empty() || window_.ScreenShowsSurface()) return;
    failure = "the window does not show its surface after the present of frame " + std::to_string(frames);
  }

  int frames = 0;
  int rateTexts = 0;
  int pictures = 0;
  std::string failure;  // the first disagreement

 private:
  // The reference sends to a window of the destination's size.
  void SendTo(WindowSurface& destination) {
    destination_ = &destination;
    if (scratch_.Pixels().Width() != destination.Pixels().Width() ||
        scratch_.Pixels().Height() != destination.Pixels().Height()) {
      scratch_.Resize(destination.Pixels().Width(), destination.Pixels().Height());
    }
  }

  template <typename Call>
  void Both(const Call& call) {
    const uint32_t before = Random::State();
    reference_.ForgetFrame();
    call(reference_);
    const uint32_t after = Random::State();
    Random::Seed(before);
    call(painter_);
    if (failure.empty() && Random::State() != after) {
      failure = "the random state differs after frame " + std::to_string(frames);
    }
  }

  void CompareWindows(const char* what) {
    if (!failure.empty() || destination_ == nullptr) return;
    const std::string at =
        FirstDifference(destination_->Pixels(), scratch_.Pixels(), glass_.PixelWidth(), glass_.PixelHeight());
    if (!at.empty()) {
      failure = std::string("the ") + what + " after frame " + std::to_string(frames) + " differs at " + at;
    }
  }

  // After a frame, also what the composition holds for the frames to come.
  void CompareCompositions() {
    if (!failure.empty()) return;
    const std::string at =
        FirstDifference(painter_.Composition(), reference_.Composition(), glass_.PixelWidth(), glass_.PixelHeight());
    if (!at.empty()) failure = "the composition after frame " + std::to_string(frames) + " differs at " + at;
  }

  // The reference's composition becomes a copy of the painter's, picture and all.
  void TakePicture() {
    const Surface& from = painter_.Composition();
    Surface& to = reference_.WritableComposition();
    to.Reallocate(from.Width(), from.Height());
    to.CopyFrom(from, {0, 0, from.Width(), from.Height()}, 0, 0);
  }

  const CGlass& glass_;
  const ScreenWindow& window_;
  GlassPainter painter_;
  GlassPainter reference_;
  ScreenWindow scratch_;
  WindowSurface* destination_ = nullptr;
};

using Cells = std::map<std::pair<int, int>, GlassCell>;

Cells Rows(int first, int last, int fromColumn = 0) {
  Cells cells;
  for (int y = first; y <= last; ++y) {
    for (int x = fromColumn; x < 80; ++x) cells[{x, y}] = {static_cast<uint32_t>(0x010101 * (1 + (x + y) % 7)), 1, 0};
  }
  return cells;
}

// Offsets far above and below the cells' own rows, up to the ends of the type.
Cells Scattered() {
  constexpr int32_t kOffsets[] = {-2147483647 - 1, -1000000, -499, -15, -9, 3, 13, 25, 499, 2147483647};
  Cells cells;
  int i = 0;
  for (int y = 0; y < 50; y += 2) {
    for (int x = 5; x < 75; x += 3) cells[{x, y}] = {0xFF00FFu, 2, kOffsets[i++ % 10]};
  }
  return cells;
}

// Six full rows on the floor under a crowd with a gap at the left wall: the
// first lock clears them, and the figures after it soon end the game.
Cells Crowded() {
  Cells cells = Rows(10, 43, 1);
  cells.merge(Rows(44, 49));
  return cells;
}

void WriteSnapshot(const fs::path& file, const Cells& cells) {
  std::string bytes(48'000, '\0');
  for (const auto& [at, cell] : cells) {
    std::memcpy(bytes.data() + (static_cast<size_t>(at.second) * 80 + at.first) * sizeof(GlassCell), &cell,
                sizeof cell);
  }
  std::ofstream(file, std::ios::binary) << bytes;
}

// Three pictures on drive M: smaller than the glass, as large, larger.
void MapPictures(const fs::path& dir) {
  const fs::path drive = dir / "drive-m";
  fs::create_directories(drive);
  const std::pair<int, int> sizes[] = {{600, 300}, {800, 500}, {1024, 768}};
  for (int i = 0; i < 3; ++i) {
    const std::string name = "p" + std::to_string(i) + ".jpg";
    std::ofstream(drive / name).put('x');
    QImage image(sizes[i].first, sizes[i].second, QImage::Format_RGB32);
    image.fill(QColor(40 * i, 200, 90));
    ASSERT_TRUE(image.save(QString::fromStdString((dir / name).string()), "JPEG", 90));
  }
  setenv("VORDEX_DRIVE_M", drive.c_str(), 1);
}

using Action = std::function<void(HeadlessHost&, int64_t tick)>;

struct Scenario {
  const char* name;
  int64_t ticks;
  Cells snapshot;       // save1.vdx, loaded at the first tick
  Action before;        // before each timer-1 message, with its number
  int minPictures = 0;  // pictures loaded after the first, from a drive with three
  int minBursts = 0;
  int minGamesOver = 0;
  int period = 25;
};

// Keys as the view hands them over, by the number of the tick they come before.
Action Keys(std::map<int64_t, std::function<void(Game&)>> keys) {
  return [keys = std::move(keys)](HeadlessHost& host, int64_t tick) {
    if (const auto found = keys.find(tick); found != keys.end()) found->second(host.GetGame());
  };
}

std::function<void(Game&)> Down(uint32_t key) {
  return [key](Game& g) { g.KeyDown(key); };
}
std::function<void(Game&)> Up(uint32_t key) {
  return [key](Game& g) { g.KeyUp(key); };
}

const std::vector<Scenario>& Scenarios() {
  static const std::vector<Scenario> scenarios{
      {"FallingFiguresOnAnEmptyGlass",
       700,
       {},
       Keys({{40, Down(VirtualKey::Right)},
             {120, Up(VirtualKey::Right)},
             {200, Down(VirtualKey::Up)},
             {300, Down(VirtualKey::Down)},
             {340, Up(VirtualKey::Down)}})},
      {"SixRowsBurstAtTheFirstLockAndTheLevelAndPictureChange", 400, Rows(44, 49), Keys({{2, Down(VirtualKey::Down)}}),
       1, 1},
      {"RowsHighUpBurstThroughTheStatusLine", 200, Rows(8, 13), Keys({{2, Down(VirtualKey::Down)}}), 0, 1},
      {"RowsClearedWithHolesLeft", 900, Rows(42, 49, 3),
       Keys({{2, Down(VirtualKey::Down)}, {200, Down(VirtualKey::Down)}, {500, Down(VirtualKey::Down)}}), 0, 1},
      {"ScoreThenAGameOverOnACrowdedGlass", 300, Crowded(), {}, 0, 1, 1},
      {"CellsFarAboveAndBelowTheirRows", 300, Scattered(), Keys({{100, Down(VirtualKey::Down)}})},
      {"PauseFocusLossAndTurnsWhilePaused", 400, Rows(46, 49, 5),
       Keys({{50, Down(VirtualKey::P)},
             {60, Down(VirtualKey::Up)},
             {70, [](Game& g) { g.KillFocus(); }},
             {80, Down(VirtualKey::Pause)},
             {90, Down(VirtualKey::Left)},
             {150, Up(VirtualKey::Left)},
             {200, [](Game& g) { g.KillFocus(); }},
             {210, Down(VirtualKey::Up)},
             {220, Down(VirtualKey::P)}})},
      {"SaveAndLoadOverAScatteredGlass", 500, Scattered(),
       Keys({{100, [](Game& g) { g.Char('S'); }},
             {150, Down(VirtualKey::Down)},
             {250, [](Game& g) { g.Char('L'); }},
             {300, [](Game& g) { g.Char(0xC4); }}})},  // Д, the L key on a Russian layout
      {"PicturesChangeEveryHundredTicksAndAPauseShowsOverOne", 500, Rows(45, 49, 2),
       [](HeadlessHost& host, int64_t tick) {
         if (tick % 100 == 0) host.Drawing().NextBackground();
         Keys({{150, Down(VirtualKey::P)}, {160, Down(VirtualKey::Up)}, {170, Down(VirtualKey::P)}})(host, tick);
       },
       4},
  };
  return scenarios;
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class FrameScenarioTest : public ::testing::TestWithParam<Scenario> {
 protected:
  ScopedWorkDir dir_;
};

TEST_P(FrameScenarioTest, EveryFrameIsTheFullFrame) {
  const Scenario& scenario = GetParam();
  if (!scenario.snapshot.empty()) WriteSnapshot("save1.vdx", scenario.snapshot);
  if (scenario.minPictures > 0) MapPictures(dir_.Path());

  ScreenWindow window;
  CheckedDrawing* checked = nullptr;
  HeadlessHost::Options options;
  options.seed = 7;
  options.period = scenario.period;
  options.text = &Fonts();
  options.window = &window;
  options.makeDrawing = [&](const CGlass& glass) {
    auto made = std::make_unique<CheckedDrawing>(glass, window);
    checked = made.get();
    return made;
  };
  HeadlessHost host(options);
  ASSERT_NE(checked, nullptr);
  for (int64_t tick = 1; tick <= scenario.ticks && checked->failure.empty(); ++tick) {
    if (scenario.before) scenario.before(host, tick);
    host.RunUntilTimer1(tick);
    checked->CheckScreen();
  }
  EXPECT_EQ(checked->failure, "");
  EXPECT_GE(checked->rateTexts, scenario.minBursts) << "bursts";
  EXPECT_GE(host.GetGame().GamesOver(), scenario.minGamesOver);
  EXPECT_GE(checked->pictures, scenario.minPictures);
  EXPECT_GT(checked->frames, scenario.ticks / 2);
}

// Orders of calls that the rules never make give the frames of full composition
// too. One letter per call: F DrawField, X FinishFrame, S SaveFrame, R
// RestoreFrame, B a tile copied (to a new place each time, some in the status
// line's rows), b a tile in the status line's rows, C a cell filled or emptied,
// T the tiles painted, W a write onto the composition, N a window nobody looks
// at to send to, O another window, A the first window again; the cells written
// the other ways: L a snapshot load (its top rows), Z a reset, K a cell's
// colour written through the cell bytes.
TEST(FrameCallOrders, GiveTheFramesOfFullComposition) {
  ScopedWorkDir dir;
  struct Case {
    const char* name;
    const char* calls;
  };
  const Case cases[] = {
      {"a finish without a field", "XFX"},
      {"two finishes", "FXXCFX"},
      {"two fields", "FCFXCX"},
      {"a save after a finish", "FXSRBXFX"},
      {"tiles copied before the save", "FBSRBXRBXFX"},
      {"a restore without a save", "FXCFXRBXFX"},
      {"two restores", "FSRBRBXCFX"},
      {"tiles on a finished frame", "FXBBFX"},
      {"a field between the burst's frames", "FSRBXCFBXRBXFX"},
      {"tiles painted and a write between frames", "FXTXFXWFXWX"},
      {"tiles apart on the status line", "FXbbXFXbRbbXFX"},
      {"frames sent nowhere", "FXNCFXCFXAFX"},
      {"frames sent to another window", "FXOCFXAFXCFXOFX"},
      {"snapshots loaded, the second the same", "FXLFXLFX"},
      {"a snapshot loaded in the burst", "FSRBXLRBXFX"},
      {"a reset", "FXCFXZFX"},
      {"cells written as bytes", "FXKFXKKFXFX"},
  };
  std::vector<GlassCell> snapshot(80 * 12);
  for (size_t i = 0; i < snapshot.size(); i += 3) snapshot[i] = {0xFF0000u, 0, static_cast<int>(i % 13) - 6};
  Bytes file(snapshot.size() * sizeof(GlassCell));
  std::memcpy(file.data(), snapshot.data(), file.size());
  WriteBytes(kSnapshotFile, file);
  for (const Case& c : cases) {
    ScreenWindow window;
    window.Resize(820, 520);
    ScreenWindow other;
    other.Resize(820, 520);
    ScreenWindow unseen;
    unseen.Resize(820, 520);
    CGlass glass(80, 50);
    const auto checked = std::make_unique<CheckedDrawing>(glass, window);
    glass.CellSize = 10;  // the tick's tile rebuild
    checked->PaintTiles();
    WindowSurface* destination = &window;
    for (int x = 0; x < 80; x += 3) glass.SetCell(x, 49 - x % 7, {0x0000FFu, 0, x % 4});
    int n = 0;
    for (const char* call = c.calls; *call != '\0'; ++call, ++n) {
      switch (*call) {
        case 'F':
          checked->DrawField();
          break;
        case 'X':
          checked->FinishFrame(*destination);
          break;
        case 'S':
          checked->SaveFrame();
          break;
        case 'R':
          checked->RestoreFrame();
          break;
        case 'B':
          checked->BlitTile(37 * n % 790, 23 * n % 60 + (n % 2) * 300, {0x00FF00u, 0, 0});
          break;
        case 'b':
          checked->BlitTile(97 * n % 790, 5 + 7 * n % 30, {0x00FF00u, 0, 0});
          break;
        case 'C': {
          const int x = 7 * n % 80;
          const int y = 11 * n % 50;
          glass.SetCell(x, y, {glass.GetCell(x, y).Color == 0 ? 0xFFu : 0u, 0, n % 12 - 6});
          break;
        }
        case 'T':
          checked->PaintTiles();
          break;
        case 'L':
          LoadSnapshot(glass);
          break;
        case 'Z':
          glass.Reset();
          break;
        case 'K': {
          // The colour's low byte of a cell in row 20 + n.
          const size_t at = (static_cast<size_t>(20 + n) * 80 + static_cast<size_t>(9 * n % 80)) * sizeof(GlassCell);
          glass.CellBytes()[at] ^= std::byte{0xFF};
          break;
        }
        case 'W':
          checked->Scribble({100, 20 * n, 300, 30});
          break;
        case 'N':
          destination = &unseen;
          break;
        case 'O':
          destination = &other;
          break;
        case 'A':
          destination = &window;
          break;
        default:
          FAIL() << "no call " << *call;
      }
    }
    EXPECT_EQ(checked->failure, "") << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Games, FrameScenarioTest, ::testing::ValuesIn(Scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& param) { return std::string(param.param.name); });

}  // namespace
