// The settings store's file as it comes (a hand-edited INI file). Every value
// that is a 32-bit number reaches its field, every other one leaves the field,
// the dialog opens on it, and the game plays a while at the level it gives.
#include <QApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "fuzz/FuzzWorkDir.h"
#include "platform/SettingsStore.h"
#include "records/SettingsDlg.h"
#include "render/PictureSource.h"
#include "tools/HeadlessHost.h"

namespace {

struct Fields {
  int oneLevel, allLevel, levelNumber, music, sounds;
};

constexpr Fields kBefore{-11, -12, -13, -14, -15};

void Preset(CSettingsDlg& dialog) {
  dialog.Values().OneLevel = kBefore.oneLevel;
  dialog.Values().AllLevel = kBefore.allLevel;
  dialog.Values().LevelNumber = kBefore.levelNumber;
  dialog.Values().Music = kBefore.music;
  dialog.Values().Sounds = kBefore.sounds;
}

void CheckField(const SettingsStore& store, const char* name, int field, int before) {
  const std::optional<int32_t> stored = store.Value(QString::fromLatin1(name));
  FuzzCheck(field == (store.KeyExists() && stored ? *stored : before),
            "a field does not hold its stored number, or lost its value to one that is not a number");
}

// A config folder of its own for every input, so no cached copy of an earlier file is read.
std::filesystem::path NextConfigHome() {
  static unsigned inputs = 0;
  std::filesystem::path home = std::filesystem::path(FuzzWorkDir::Enter()) / ("config-" + std::to_string(inputs++));
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  return home;
}

void WriteStore(const std::filesystem::path& home, std::span<const uint8_t> bytes) {
  std::filesystem::create_directories(home / "VordexMFC");
  const std::string path = (home / "VordexMFC" / "VordexMFC.ini").string();
  WriteInputFile(path.c_str(), bytes);
}

void PlayAt(const CSettingsDlg& dialog, bool drawing) {
  HeadlessHost::Options options;
  options.pictures = &PictureSource::Shared();
  options.records = false;
  options.drawing = drawing;
  options.allLevel = dialog.Values().AllLevel;
  options.levelNumber = dialog.Values().LevelNumber;
  options.period = TimerPeriodFor(dialog.Values().LevelNumber);
  FuzzCheck(options.period > 0, "a level gives no positive timer period");
  HeadlessHost host(options);
  host.RunUntilTimer1(3);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir::Enter();
  const std::filesystem::path home = NextConfigHome();
  WriteStore(home, std::span(data, size));
  {
    GameSettings settings;
    CSettingsDlg dialog(settings);
    Preset(dialog);
    dialog.LoadSettings();
    const SettingsStore store;
    CheckField(store, "OneLevel", dialog.Values().OneLevel, kBefore.oneLevel);
    CheckField(store, "AllLevel", dialog.Values().AllLevel, kBefore.allLevel);
    CheckField(store, "LevelNumber", dialog.Values().LevelNumber, kBefore.levelNumber);
    CheckField(store, "Music", dialog.Values().Music, kBefore.music);
    CheckField(store, "Sounds", dialog.Values().Sounds, kBefore.sounds);
    PlayAt(dialog, false);
    dialog.show();  // opening initialises from the store, as a right click does
    QApplication::processEvents();
    dialog.SaveSettings();
    dialog.hide();
    PlayAt(dialog, true);
  }
  std::error_code error;
  std::filesystem::remove_all(home, error);
  return 0;
}
