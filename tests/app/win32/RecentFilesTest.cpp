// The recent-file list in a registry key of the test's own: what is read from
// values as the framework or a hand edit left them, and what Add writes.
#include "app/win32/RecentFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "testing/win32/ScopedRegistryKey.h"

namespace {

using Paths = std::vector<std::wstring>;

// GoogleTest builds a new fixture for each test, so the key object is not shared between tests.
// Lists are opened on key_.Path(), while Stored reads the same values without going through
// RecentFiles.
class RecentFilesTest : public testing::Test {
 protected:
  // The values File1 to File5 as REG_SZ texts without their NUL; none for a
  // value that is missing or of another type.
  [[nodiscard]] std::vector<std::optional<std::wstring>> Stored() const {
    std::vector<std::optional<std::wstring>> values;
    // One number past the four that the list keeps, so that a stray File5 is noticed.
    for (int number = 1; number <= 5; ++number) {
      const auto raw = key_.Get(L"File" + std::to_wstring(number));
      // Sizes are in bytes. An odd size cannot be whole UTF-16 units, and fewer than 2 bytes
      // cannot hold even the NUL; the back and pop_back below rely on at least one character.
      if (!raw || raw->type != REG_SZ || raw->bytes.size() % 2 != 0 || raw->bytes.size() < 2) {
        values.emplace_back();
        continue;
      }
      std::wstring text(raw->bytes.size() / 2, L'\0');
      std::memcpy(text.data(), raw->bytes.data(), raw->bytes.size());
      EXPECT_EQ(text.back(), L'\0') << "stored with its NUL";
      text.pop_back();
      values.emplace_back(text);
    }
    return values;
  }

  ScopedRegistryKey key_{L"Recent File List"};
};

TEST_F(RecentFilesTest, NoKeyIsAnEmptyList) { EXPECT_TRUE(RecentFiles(key_.Path()).Entries().empty()); }

TEST_F(RecentFilesTest, ReadsTheFourInOrderAndPassesOverWhatIsNoPath) {
  // File2 holds a good path under the wrong type and File3 is a number. Both are passed over
  // without ending the read, since File4 still arrives. File5 is a valid path but lies past the
  // fourth value.
  key_.SetText(L"File1", L"C:\\games\\one.vdx");
  key_.SetText(L"File2", L"C:\\games\\expanded.vdx", REG_EXPAND_SZ);
  key_.SetDword(L"File3", 7);
  key_.SetText(L"File4", L"C:\\games\\four.vdx");
  key_.SetText(L"File5", L"C:\\games\\five.vdx");
  EXPECT_EQ(RecentFiles(key_.Path()).Entries(), (Paths{L"C:\\games\\one.vdx", L"C:\\games\\four.vdx"}));
}

// Values as a hand edit or another program may leave them.
TEST_F(RecentFilesTest, ReadsBoundedWhateverTheValuesHold) {
  struct Case {
    const char* name;
    std::vector<BYTE> bytes;
    std::optional<std::wstring> read;
  };
  // Copies the characters without a terminator; a case that wants a NUL adds it itself.
  const auto bytesOf = [](const std::wstring& text) {
    std::vector<BYTE> bytes(text.size() * sizeof(wchar_t));
    std::memcpy(bytes.data(), text.data(), bytes.size());
    return bytes;
  };
  // kMaxPath counts characters without the NUL: a path of exactly that length is read, and one
  // character more makes the value no entry at all, not a shortened one.
  const std::wstring longest(RecentFiles::kMaxPath, L'a');
  // ManyNuls passes its length because a plain literal would end at the first NUL: 8 characters of
  // path, 3 NULs and 4 of junk make 15. Reading must stop at the first NUL.
  const std::vector<Case> cases = {
      {"WithoutItsNul", bytesOf(L"C:\\a.vdx"), L"C:\\a.vdx"},
      {"ManyNuls", bytesOf(std::wstring(L"C:\\b.vdx\0\0\0junk", 15)), L"C:\\b.vdx"},
      {"OddSize",
       [&] {
         // Eight characters take 16 bytes, and this makes 17; the half character at the end is
         // expected to be dropped.
         auto bytes = bytesOf(L"C:\\c.vdx");
         bytes.push_back('x');
         return bytes;
       }(),
       L"C:\\c.vdx"},
      {"Empty", {}, std::nullopt},
      {"OnlyANul", {0, 0}, std::nullopt},
      {"Longest", bytesOf(longest + L'\0'), longest},
      {"TooLong", bytesOf(longest + L"a" + L'\0'), std::nullopt},
      {"Huge", std::vector<BYTE>(1 << 20, 'b'), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    key_.Set(L"File1", REG_SZ, c.bytes.data(), c.bytes.size());
    // A new RecentFiles on each turn reads File1 afresh, after Set has replaced the value of the
    // case before.
    const Paths read = RecentFiles(key_.Path()).Entries();
    EXPECT_EQ(read, c.read ? Paths{*c.read} : Paths{});
  }
}

// Starting from two, one, the first two additions fill the list as four, three, two, one. Adding
// five then pushes out one, the oldest.
TEST_F(RecentFilesTest, AddPutsThePathFirstAndKeepsFourNewestFirst) {
  key_.SetText(L"File1", L"C:\\games\\two.vdx");
  key_.SetText(L"File2", L"C:\\games\\one.vdx");
  RecentFiles list(key_.Path());
  list.Add(L"C:\\games\\three.vdx");
  list.Add(L"C:\\games\\four.vdx");
  list.Add(L"C:\\games\\five.vdx");
  const Paths newest = {L"C:\\games\\five.vdx", L"C:\\games\\four.vdx", L"C:\\games\\three.vdx", L"C:\\games\\two.vdx"};
  EXPECT_EQ(list.Entries(), newest);
  // A second object over the same key sees what reached the registry, not what the first holds in
  // memory.
  EXPECT_EQ(RecentFiles(key_.Path()).Entries(), newest) << "written back";
  EXPECT_EQ(Stored()[4], std::nullopt) << "never a fifth";
}

// Paths are matched without regard to case. The old spelling is taken out and the new one goes to
// the front, so three entries stay three and File4 and File5 stay absent.
TEST_F(RecentFilesTest, APathInTheListMovesUpInTheSpellingGivenLast) {
  RecentFiles list(key_.Path());
  list.Add(L"C:\\games\\one.vdx");
  list.Add(L"C:\\games\\two.vdx");
  list.Add(L"C:\\games\\three.vdx");
  list.Add(L"C:\\GAMES\\Two.vdx");
  const std::vector<std::optional<std::wstring>> stored = {L"C:\\GAMES\\Two.vdx", L"C:\\games\\three.vdx",
                                                           L"C:\\games\\one.vdx", std::nullopt, std::nullopt};
  EXPECT_EQ(Stored(), stored);
}

TEST_F(RecentFilesTest, AddStoresTheFullPathAndRemovesValuesPastTheList) {
  // A list that a hand edit left with a gap: it closes on the next write.
  key_.SetText(L"File1", L"C:\\games\\one.vdx");
  // File2 is left out on purpose. The list reads one and three, and Add writes its entries to
  // consecutive numbers: the new path, one, three.
  key_.SetText(L"File3", L"C:\\games\\three.vdx");
  RecentFiles list(key_.Path());
  const std::wstring relative = L"relative.vdx";
  list.Add(relative);
  std::wstring full(MAX_PATH, L'\0');
  // On success GetFullPathNameW returns the length without the NUL, so the resize trims the buffer
  // to the path. The result depends on the current directory, which must be the same as when Add
  // ran.
  full.resize(GetFullPathNameW(relative.c_str(), MAX_PATH, full.data(), nullptr));
  const std::vector<std::optional<std::wstring>> stored = {full, L"C:\\games\\one.vdx", L"C:\\games\\three.vdx",
                                                           std::nullopt, std::nullopt};
  EXPECT_EQ(Stored(), stored);
}

}  // namespace
