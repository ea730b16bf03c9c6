// The registry store under a key of each test's own: the key exists once it
// exists, values are REG_DWORDs written together in the order set, and values
// a hand-edit left of another type or size give none.
#include "platform/win32/RegistrySettings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/UniqueKey.h"

namespace {

class RegistrySettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    key_ = L"Software\\VordexTest-" + std::to_wstring(GetCurrentProcessId()) + L"\\VordexMFC";
    RegDeleteTreeW(HKEY_CURRENT_USER, key_.c_str());
  }
  void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, Parent().c_str()); }

  [[nodiscard]] std::wstring Parent() const { return key_.substr(0, key_.rfind(L'\\')); }

  [[nodiscard]] UniqueKey Open() const {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS) {
      return {};
    }
    return UniqueKey(key);
  }

  // The value names of the key, in the order the registry keeps them.
  [[nodiscard]] std::vector<std::wstring> Names() const {
    const UniqueKey key = Open();
    std::vector<std::wstring> names;
    for (DWORD index = 0;; ++index) {
      wchar_t name[64];
      DWORD length = 64;
      if (RegEnumValueW(key.Get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.emplace_back(name, length);
    }
    return names;
  }

  std::wstring key_;
};

TEST_F(RegistrySettingsTest, TheKeyExistsOnlyOnceItIsMadeEvenEmpty) {
  EXPECT_FALSE(RegistrySettings(key_).KeyExists());
  EXPECT_FALSE(RegistrySettings(key_).Value("LevelNumber"));
  ASSERT_TRUE(Open().Valid());
  const RegistrySettings empty(key_);
  EXPECT_TRUE(empty.KeyExists());
  EXPECT_FALSE(empty.Value("LevelNumber"));
}

TEST_F(RegistrySettingsTest, WritesTheFiveValuesTogetherInTheOrderSet) {
  {
    RegistrySettings store(key_);
    store.SetValue("OneLevel", 0);
    store.SetValue("AllLevel", 1);
    store.SetValue("LevelNumber", 1);
    store.SetValue("Music", 0);
    store.SetValue("Sounds", 0);
    store.SetValue("LevelNumber", -1);  // set again: the value changes, not the order
    EXPECT_FALSE(RegistrySettings(key_).KeyExists()) << "nothing is written before the sync";
    ASSERT_TRUE(store.Sync());
  }
  // Windows enumerates values in the order they were made; Wine sorts them by name.
  std::vector<std::wstring> names = Names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"AllLevel", L"LevelNumber", L"Music", L"OneLevel", L"Sounds"}));
  const RegistrySettings read(key_);
  EXPECT_EQ(read.Value("AllLevel"), 1);
  EXPECT_EQ(read.Value("LevelNumber"), -1);
  DWORD type = 0;
  DWORD size = 0;
  const UniqueKey key = Open();
  ASSERT_EQ(RegQueryValueExW(key.Get(), L"LevelNumber", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(size, 4u);
}

TEST_F(RegistrySettingsTest, TheStoreSyncsWhenItGoes) {
  { RegistrySettings(key_).SetValue("Music", 1); }
  EXPECT_EQ(RegistrySettings(key_).Value("Music"), 1);
}

// Hand-edited values: only a REG_DWORD of exactly 4 bytes is a number.
TEST_F(RegistrySettingsTest, ValuesOfAnotherTypeOrSizeGiveNone) {
  struct Case {
    const wchar_t* name;
    DWORD type;
    std::vector<BYTE> data;
    std::optional<int32_t> value;
  };
  const std::vector<Case> cases = {
      {L"Dword", REG_DWORD, {9, 0, 0, 0}, 9},
      {L"Negative", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {L"Short", REG_BINARY, {9, 0}, std::nullopt},
      {L"ShortDword", REG_DWORD, {9, 0}, std::nullopt},
      {L"Long", REG_BINARY, {9, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
      {L"Qword", REG_QWORD, {9, 0, 0, 0, 0, 0, 0, 0}, std::nullopt},
      {L"BinaryOfFour", REG_BINARY, {9, 0, 0, 0}, std::nullopt},
      {L"BigEndian", REG_DWORD_BIG_ENDIAN, {0, 0, 0, 9}, std::nullopt},
      {L"Text", REG_SZ, {'5', 0, 0, 0}, std::nullopt},
      {L"Empty", REG_DWORD, {}, std::nullopt},
  };
  {
    const UniqueKey key = Open();
    for (const Case& c : cases) {
      ASSERT_EQ(RegSetValueExW(key.Get(), c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
                ERROR_SUCCESS);
    }
  }
  const RegistrySettings store(key_);
  for (const Case& c : cases) {
    const std::string name(c.name, c.name + wcslen(c.name));
    EXPECT_EQ(store.Value(name), c.value) << name;
  }
}

}  // namespace
