// The settings store's file as it comes (a hand-edited INI file). Every value
// that is a 32-bit number reaches its field, every other one leaves the field.
//
// Built as fuzz-settings, the store reads the bytes from memory and one dialog
// made once loads its fields from it. Built as
// fuzz-settings-play (VORDEX_FUZZ_PLAY), every input gets a config folder and
// a dialog of its own, the dialog opens on it and saves, and the game plays a
// while at the level it gives.
#include <QApplication>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "fuzz/FuzzWorkDir.h"
#include "game/TimerPeriod.h"
#include "headless/HeadlessHost.h"
#include "platform/SettingsStore.h"
#include "render/PictureSource.h"
#include "settings/SettingsDlg.h"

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

#ifdef VORDEX_FUZZ_PLAY

// The store's file under a config home, its folder made.
std::string StoreFile(const std::filesystem::path& home) {
  std::filesystem::create_directories(home / "VordexMFC");
  return (home / "VordexMFC" / "VordexMFC.ini").string();
}

#endif

void CheckFields(const CSettingsDlg& dialog, const SettingsStore& store) {
  CheckField(store, "OneLevel", dialog.Values().OneLevel, kBefore.oneLevel);
  CheckField(store, "AllLevel", dialog.Values().AllLevel, kBefore.allLevel);
  CheckField(store, "LevelNumber", dialog.Values().LevelNumber, kBefore.levelNumber);
  CheckField(store, "Music", dialog.Values().Music, kBefore.music);
  CheckField(store, "Sounds", dialog.Values().Sounds, kBefore.sounds);
  FuzzCheck(TimerPeriodFor(dialog.Values().LevelNumber) > 0, "a level gives no positive timer period");
}

#ifndef VORDEX_FUZZ_PLAY

void Fuzz(std::span<const uint8_t> input) {
  static GameSettings settings;
  static CSettingsDlg dialog(settings);
  const SettingsStore store = SettingsStore::FromBytes(std::as_bytes(input));
  Preset(dialog);
  static_cast<void>(dialog.LoadSettingsFrom(store));
  CheckFields(dialog, store);
}

#else

// A config folder of its own for every input.
std::filesystem::path NextConfigHome() {
  static unsigned inputs = 0;
  std::filesystem::path home = std::filesystem::path(FuzzWorkDir::Enter()) / ("config-" + std::to_string(inputs++));
  setenv("XDG_CONFIG_HOME", home.c_str(), 1);
  return home;
}

void PlayAt(const CSettingsDlg& dialog, bool drawing) {
  HeadlessHost::Options options;
  options.pictures = &PictureSource::Shared();
  options.records = false;
  options.drawing = drawing;
  options.allLevel = dialog.Values().AllLevel;
  options.levelNumber = dialog.Values().LevelNumber;
  options.period = TimerPeriodFor(dialog.Values().LevelNumber);
  HeadlessHost host(options);
  host.RunUntilTimer1(3);
}

void Fuzz(std::span<const uint8_t> input) {
  FuzzWorkDir::Enter();
  const std::filesystem::path home = NextConfigHome();
  const std::string file = StoreFile(home);
  WriteInputFile(file.c_str(), input);
  {
    GameSettings settings;
    CSettingsDlg dialog(settings);
    Preset(dialog);
    static_cast<void>(dialog.LoadSettings());
    CheckFields(dialog, SettingsStore(file));
    PlayAt(dialog, false);
    dialog.show();  // opening initialises from the store, as a right click does
    QApplication::processEvents();
    dialog.SaveSettings();
    dialog.hide();
    PlayAt(dialog, true);
  }
  std::error_code error;
  std::filesystem::remove_all(home, error);
}

#endif

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz(std::span(data, size));
  return 0;
}
