// WM_CHAR's UTF-16 units as the character commands get them.
#include "app/win32/TypedCharacter.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

struct CharCase {
  uint64_t unit;
  std::optional<unsigned> typed;
};
void PrintTo(const CharCase& c, std::ostream* out) { *out << "U+" << std::hex << c.unit; }

class TypedCharacterCases : public testing::TestWithParam<CharCase> {};

TEST_P(TypedCharacterCases, IsTheCodePagesByteOrNothing) {
  EXPECT_EQ(TypedCharacter(GetParam().unit), GetParam().typed) << std::hex << GetParam().unit;
}

INSTANTIATE_TEST_SUITE_P(Cases, TypedCharacterCases,
                         testing::Values(CharCase{'s', 's'}, CharCase{'L', 'L'},
                                         CharCase{0x044B, 0xFB},          // "ы": the S key on a Russian layout
                                         CharCase{0x0414, 0xC4},          // "Д": the L key
                                         CharCase{0x13, std::nullopt},    // Ctrl+S
                                         CharCase{0x0D, std::nullopt},    // Enter
                                         CharCase{0x7F, std::nullopt},    // Ctrl+Backspace
                                         CharCase{0xD83D, std::nullopt},  // half of an emoji
                                         CharCase{0x4E2D, '?'}));         // not in the code page

}  // namespace
