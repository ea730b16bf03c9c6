#include <gtest/gtest.h>

#include <string>

#include "platform/CodePage1251.h"

namespace {

TEST(CodePage1251, EveryAssignedByteComesBackThroughUnicode) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    if (byte == 0x98) continue;
    EXPECT_EQ(ToCp1251(FromCp1251(byte)), byte) << "byte " << b;
  }
}

struct Conversion {
  const char* utf8;
  const char* cp1251;
};

TEST(CodePage1251, TextConvertsBothWays) {
  const Conversion cases[] = {
      {"MIRK", "MIRK"},
      {"Вася", "\xC2\xE0\xF1\xFF"},
      {"Ёжик ё", "\xA8\xE6\xE8\xEA \xB8"},
      {"№5 — «ура»",
       "\xB9"
       "5 \x97 \xAB\xF3\xF0\xE0\xBB"},
      {"Ґґ€", "\xA5\xB4\x88"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.utf8;
    EXPECT_EQ(Cp1251ToUtf8(c.cp1251), c.utf8) << c.utf8;
  }
}

TEST(CodePage1251, WhatTheCodePageLacksBecomesAQuestionMark) {
  const Conversion cases[] = {
      {"日本", "??"},
      {"a\xF0\x9F\x98\x80"
       "b",
       "a?b"},                       // a character beyond the BMP
      {"\xC3\xA9t\xC3\xA9", "?t?"},  // é is not in the code page
      {"x\xD0", "x?"},               // a sequence cut short
      {"\xFF\xC0\x80y", "??y"},      // a byte that starts nothing, an overlong form
      {"\xED\xA0\x80", "?"},         // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1251(c.utf8), c.cp1251) << c.cp1251;
  EXPECT_EQ(ToCp1251(U'\u0098'), '?');
}

}  // namespace
