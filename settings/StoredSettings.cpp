/*
 * Copies settings between a GameSettings and a settings key. One table pairs each stored name with
 * its member, and loading and storing both loop over it, so the two directions cannot disagree.
 */
#include "settings/StoredSettings.h"

#include "platform/SettingsKey.h"

namespace {

struct StoredValue {
  std::string_view name;
  int GameSettings::*field;
};

// In the order they are read and written.
constexpr StoredValue kStoredValues[] = {
    {"OneLevel", &GameSettings::OneLevel},       {"AllLevel", &GameSettings::AllLevel},
    {"LevelNumber", &GameSettings::LevelNumber}, {"Music", &GameSettings::Music},
    {"Sounds", &GameSettings::Sounds},
};

}  // namespace

bool LoadStoredSettings(const SettingsKey& key, GameSettings& values) {
  if (!key.KeyExists()) return false;
  for (const StoredValue& stored : kStoredValues) {
    if (const auto value = key.Value(stored.name)) values.*stored.field = *value;
  }
  return true;
}

bool StoreSettings(SettingsKey& key, const GameSettings& values) {
  for (const StoredValue& stored : kStoredValues) key.SetValue(stored.name, values.*stored.field);
  // SetValue reports nothing, so Sync's result stands for all five values together.
  return key.Sync();
}

void SetFirstStartDefaults(GameSettings& values) {
  values.AllLevel = 1;
  values.OneLevel = 0;
  values.LevelNumber = kFirstStartLevel;
}
