// The five values under the settings key, on a key in memory: what a missing
// key, a missing or bad value and a failed write do, and the order of the
// reads and writes both systems' dialogs rely on.
#include "settings/StoredSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "testing/FakeSettingsKey.h"

namespace {

// OneLevel, AllLevel, LevelNumber, Music, Sounds.
using Fields = std::vector<int>;
// Compared with the reads the key records, so the order matters here as much as the names.
const std::vector<std::string> kOrder = {"OneLevel", "AllLevel", "LevelNumber", "Music", "Sounds"};

Fields FieldsOf(const GameSettings& values) {
  return {values.OneLevel, values.AllLevel, values.LevelNumber, values.Music, values.Sounds};
}

// Fields that no load has touched yet. Level 4 is neither the first start's 1 nor a level any case
// stores, so a field that was kept can be told from one that was set.
GameSettings Before() {
  GameSettings values;
  values.OneLevel = 1;
  values.AllLevel = 0;
  values.LevelNumber = 4;
  values.Music = 1;
  values.Sounds = 0;
  return values;
}

struct LoadCase {
  const char* name;
  // There are three ways to have no number: no key at all, a name missing from the map, and a name
  // whose value is empty, which stands for one that is not a number.
  std::optional<std::map<std::string, std::optional<int32_t>>> key;  // none: no key
  bool loaded;
  Fields fields;
};

// GoogleTest finds this by its name and prints the case's name instead of its raw bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }

class StoredSettingsLoadTest : public testing::TestWithParam<LoadCase> {};

TEST_P(StoredSettingsLoadTest, ReadsTheFiveValuesInOrderAndKeepsTheFieldsOfBadOnes) {
  const LoadCase& c = GetParam();
  // An empty map still makes a key that exists; only the default constructor gives none.
  FakeSettingsKey key = c.key ? FakeSettingsKey(*c.key) : FakeSettingsKey();
  GameSettings values = Before();
  EXPECT_EQ(LoadStoredSettings(key, values), c.loaded);
  EXPECT_EQ(FieldsOf(values), c.fields);
  // With a key, all five names are asked for even when some are missing or bad. Without one, the
  // load stops before the first read.
  EXPECT_EQ(key.Reads(), c.loaded ? kOrder : std::vector<std::string>{});
  EXPECT_EQ(key.Syncs(), 0) << "a load writes nothing";
}

// SomeMissing shows the merge: from 1, 0, 4, 1, 0 the key sets AllLevel and Sounds to 1, which
// gives 1, 1, 4, 1, 1. OthersIgnored shows that a name must match whole and in its case.
INSTANTIATE_TEST_SUITE_P(
    Keys, StoredSettingsLoadTest,
    testing::Values(LoadCase{"NoKey", std::nullopt, false, {1, 0, 4, 1, 0}},
                    LoadCase{"EmptyKey", std::map<std::string, std::optional<int32_t>>{}, true, {1, 0, 4, 1, 0}},
                    LoadCase{"AllFive",
                             std::map<std::string, std::optional<int32_t>>{
                                 {"OneLevel", 0}, {"AllLevel", 1}, {"LevelNumber", 9}, {"Music", 0}, {"Sounds", 1}},
                             true,
                             {0, 1, 9, 0, 1}},
                    LoadCase{"SomeMissing",
                             std::map<std::string, std::optional<int32_t>>{{"AllLevel", 1}, {"Sounds", 1}},
                             true,
                             {1, 1, 4, 1, 1}},
                    LoadCase{
                        "SomeNoNumber",
                        std::map<std::string, std::optional<int32_t>>{
                            {"OneLevel", std::nullopt}, {"AllLevel", 1}, {"LevelNumber", std::nullopt}, {"Music", 0}},
                        true,
                        {1, 1, 4, 0, 0}},
                    // Out of the dialog's range, still taken: the dialog and the tick decide what they mean.
                    LoadCase{"OutOfRange",
                             std::map<std::string, std::optional<int32_t>>{
                                 {"OneLevel", 7}, {"AllLevel", -3}, {"LevelNumber", 42}, {"Music", INT32_MIN}},
                             true,
                             {7, -3, 42, INT32_MIN, 0}},
                    LoadCase{"OthersIgnored",
                             std::map<std::string, std::optional<int32_t>>{{"levelnumber", 8}, {"Level", 8}},
                             true,
                             {1, 0, 4, 1, 0}}),
    [](const testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

TEST(StoredSettingsTest, StoresTheFiveValuesTogetherInOrderAndMakesTheKey) {
  FakeSettingsKey key;
  GameSettings values = Before();
  // The level the dialog stores when nothing is selected; it must pass through unchanged, sign
  // included.
  values.LevelNumber = -1;
  EXPECT_TRUE(StoreSettings(key, values));
  EXPECT_TRUE(key.KeyExists());
  EXPECT_EQ(key.Syncs(), 1) << "one sync for the five";
  const std::vector<std::pair<std::string, int32_t>> expected = {
      {"OneLevel", 1}, {"AllLevel", 0}, {"LevelNumber", -1}, {"Music", 1}, {"Sounds", 0}};
  EXPECT_EQ(key.Written(), expected);

  // Loaded into a fresh object, so the equal fields can only have come from the key.
  GameSettings again;
  ASSERT_TRUE(LoadStoredSettings(key, again));
  EXPECT_EQ(FieldsOf(again), FieldsOf(values));
}

TEST(StoredSettingsTest, AFailedWriteIsToldAndLeavesTheKeyMissing) {
  FakeSettingsKey key;
  // The store's result hangs on the sync: when it fails, the caller gets false and the fake key
  // shows neither a key nor any value.
  key.syncFails = true;
  EXPECT_FALSE(StoreSettings(key, Before()));
  EXPECT_FALSE(key.KeyExists());
  EXPECT_TRUE(key.Written().empty());
}

TEST(StoredSettingsTest, TheFirstStartSetsTheLevelModeAndKeepsMusicAndSounds) {
  GameSettings values = Before();
  // From 1, 0, 4, 1, 0 the mode turns to all levels and the level to 1, while Music keeps its 1.
  SetFirstStartDefaults(values);
  EXPECT_EQ(FieldsOf(values), (Fields{0, 1, 1, 1, 0}));
}

}  // namespace
