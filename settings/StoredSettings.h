#pragma once

#include <string_view>

#include "settings/GameSettings.h"

class SettingsKey;

// The five values under the settings key, as both systems' settings dialogs
// and start-ups read and write them: "OneLevel", "AllLevel", "LevelNumber",
// "Music" and "Sounds", always in this order.

// Reads the five values into values; false when the key does not exist, and
// then nothing is read. A value that is missing or no 32-bit number leaves its
// field as it was.
[[nodiscard]] bool LoadStoredSettings(const SettingsKey& key, GameSettings& values);
// Writes the five values together and syncs the key, which is made when it is
// missing; false when they could not be written (the fields keep them).
bool StoreSettings(SettingsKey& key, const GameSettings& values);
// What a first start plays with, before anything is stored: AllLevel 1,
// OneLevel 0, LevelNumber 1; Music and Sounds stay as they are.
void SetFirstStartDefaults(GameSettings& values);

// The level list: ten items, item i being level i.
inline constexpr int kLevels = 10;
inline constexpr int kFirstStartLevel = 1;
