// Hand-edited settings carried through to play: the values the store gives,
// the level the tick then plays at, the timer period a right click would set,
// and frames drawn with the real fonts at that level.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "game/Game.h"
#include "game/Glass.h"
#include "game/Snapshot.h"
#include "game/TimerPeriod.h"
#include "headless/HeadlessHost.h"
#include "platform/QtTextPainter.h"
#include "settings/SettingsDlg.h"
#include "testing/PaintedHost.h"
#include "testing/TempDirTest.h"

namespace {

struct StoredSettings {
  const char* label;
  const char* file;  // the section's lines
  int level;         // what the tick plays at, with no score
  int period;        // timer 1 after a right-button dialog
  int ticks = 200;   // enough for a game over on the full field; fewer where a tick takes days
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const StoredSettings& c, std::ostream* out) { *out << c.label; }

class HostileSettings : public TempDirTest, public testing::WithParamInterface<StoredSettings> {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    setenv("XDG_CONFIG_HOME", (Dir() / "config").c_str(), 1);
    std::filesystem::create_directories(Dir() / "config" / "VordexMFC");
    std::ofstream(Dir() / "config" / "VordexMFC" / "VordexMFC.ini") << "[Software.VordexMFC]\n" << GetParam().file;
    // A field filled up to row 7 but for one column, so the first lock ends the game.
    CGlass field(80, 50);
    for (int y = 7; y < field.Rows; ++y) {
      for (int x = 0; x < field.Columns; ++x) {
        if (x != 40) field.SetCell(x, y, GlassCell{0x00808080, 1, 0});
      }
    }
    SaveSnapshot(field);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    TempDirTest::TearDown();
  }
};

TEST_P(HostileSettings, GamePlaysAtTheLevelTheyGiveWithAPositivePeriod) {
  GameSettings settings;
  CSettingsDlg dialog(settings);
  RunInitialUpdateStep(dialog);
  const int period = TimerPeriodFor(dialog.Values().LevelNumber);
  EXPECT_EQ(period, GetParam().period);

  QtTextPainter text;
  HeadlessHost::Options options = PaintedOptions();
  options.records = false;
  options.text = &text;
  options.allLevel = dialog.Values().AllLevel;
  options.levelNumber = dialog.Values().LevelNumber;
  options.period = period;
  HeadlessHost host(options);
  host.GetGame().KeyDown(VirtualKey::Down);
  host.RunUntilTimer1(GetParam().ticks);
  EXPECT_EQ(host.Glass().Level, GetParam().level);
  if (GetParam().ticks >= 200) {
    EXPECT_GE(host.GetGame().GamesOver(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileSettings,
    testing::Values(StoredSettings{"LevelThousand", "AllLevel=0\nLevelNumber=1000\n", 1000, 1},
                    StoredSettings{"LevelMostNegative", "AllLevel=0\nLevelNumber=-2147483648\n", INT_MIN, INT_MAX, 3},
                    StoredSettings{"LevelLargest", "AllLevel=0\nLevelNumber=2147483647\n", INT_MAX, 1},
                    StoredSettings{"NegativeLevel", "AllLevel=0\nLevelNumber=-5\nOneLevel=-1\n", -5, 61},
                    StoredSettings{"NotNumbers", "AllLevel=yes\nLevelNumber=abc\nMusic=1.5\nSounds=\n", 1, 37},
                    StoredSettings{"HugeNumbers", "AllLevel=4294967297\nLevelNumber=99999999999999999999\n", 1, 37},
                    StoredSettings{"AllLevelHuge", "AllLevel=2147483647\nLevelNumber=7\n", 7, 13},
                    StoredSettings{"ScoreLevelWithAbsurdNumber", "AllLevel=1\nLevelNumber=-99999\n", 1, 400037, 3},
                    // Binary values are only text to the store: no number, so the fields keep theirs.
                    StoredSettings{"BinaryVariants",
                                   "AllLevel=0\nLevelNumber=@Variant(\\0\\0\\0\\tware)\nMusic=@ByteArray(\\x1)\n", 1,
                                   37}),
    [](const testing::TestParamInfo<StoredSettings>& param) { return std::string(param.param.label); });

}  // namespace
