/*
 * Checks the text forms a journal is made of: base64 for file bytes, one line at a time for calls
 * and answers, and escaped names. ParseLine and FormatLine undo each other on lines in the written
 * form, while ParseLine also takes looser spellings, which FormatLine then brings to that form. A
 * line that cannot be read throws a JournalError carrying the line number passed in.
 */
#include <gtest/gtest.h>

#include <string>

#include "replay/Base64.h"
#include "replay/JournalLine.h"

namespace {

// Lengths 0 to 4 cover both paddings and a second group. The last case gives its length because
// its leading NUL would otherwise end the string.
TEST(Base64, EncodesAndDecodesEveryLengthOfTheLastGroup) {
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\0\xFF\x10\x80", 4), "AP8QgA=="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeBase64(c.bytes), c.text);
    EXPECT_EQ(DecodeBase64(c.text), c.bytes) << c.text;
  }
}

// Each byte string has just one text. In 'Zh==' and 'Zm9=' the alphabet and padding are right, but
// the unused low bits of the last character are not zero; 'Zg==' and 'Zm8=' are the forms with
// zero bits.
TEST(Base64, RefusesAllButTheCanonicalForm) {
  for (const char* text : {"Zg=", "Zm9", "Z===", "====", "Zg==Zg==", "Zm9v!A==", "Zh==", "Zm9=", "Zm 9v", "Zg=a"}) {
    EXPECT_FALSE(DecodeBase64(text)) << text;
  }
}

// The values sit at edges on purpose: 4294967295 needs all 32 bits, and 12.407999999999999 needs
// 17 significant digits to come back as the same double.
TEST(JournalLine, EveryKindReadsBackAsItWasWritten) {
  const char* lines[] = {
      "vordex-journal 1",
      "file save1.vdx AAE=",
      "file records.dat -",
      "seed 4294967295",
      "settings -1 9",
      "period 5",
      "height 1000",
      "player 2",
      "t 1",
      "down 0x25",
      "up 0x28",
      "char 0xFB",
      "focus-out",
      "p",
      "fit",
      "command save-as",
      "close",
      "check 314067104",
      "end 542 100 1 1 12.407999999999999 22 37 2443259419",
      "k 0x100 0x27 0x0",
      "k -",
      "h 500",
      "r 0 1",
      "clock 4294967295",
      "sleep 1000",
      "sound EXORCISM.wav",
      "picture 1920 1080",
      "picture -",
      "name Вася",
      "name -",
      "leave 0",
  };
  for (const std::string line : lines) EXPECT_EQ(FormatLine(ParseLine(line, 7)), line);
}

// Runs of spaces, tabs and decimal numbers are accepted: 37 reads as 0x25, and writing the line
// back gives hex with single spaces.
TEST(JournalLine, ReadsTheFieldsAPersonMayWriteOtherwise) {
  const JournalLine key = ParseLine("k  256\t37 0", 1);
  EXPECT_EQ(key.kind, LineKind::Key);
  EXPECT_EQ(key.numbers[0], 256);
  EXPECT_EQ(key.numbers[1], 0x25);
  EXPECT_EQ(FormatLine(key), "k 0x100 0x25 0x0");
}

// For 'picture 8192 4097' each side is within 1 to 8192, so the refusal comes from the two taken
// together.
TEST(JournalLine, AFaultNamesItsLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"x 1", "line 12: no line of a journal starts with 'x'"},
      {"t", "line 12: a timer message is 't ID'"},
      {"t 1 2", "line 12: a timer message is 't ID'"},
      {"t 3", "line 12: '3' is not a number from 1 to 2 (t ID)"},
      {"h 2147483648", "line 12: '2147483648' is not a number from -2147483648 to 2147483647 (h PIXELS)"},
      {"down -1", "line 12: '-1' is not a number from 0 to 4294967295 (down KEYCODE)"},
      {"r 1 10", "line 12: '10' is not a number from 0 to 9 (r ERASE PAINTS)"},
      {"picture 8193 10", "line 12: '8193' is not a number from 1 to 8192 (picture WIDTH HEIGHT|-)"},
      {"picture 8192 4097", "line 12: a picture larger than the game loads"},
      {"k 1 2", "line 12: a key record is 'k MESSAGE KEYCODE DATA|-'"},
      {"file save1.vdx AAE", "line 12: the bytes of save1.vdx do not decode as base64"},
      {"end 1 2 3 4 nan 5 6 7",
       "line 12: the end of the game is 'end TICKCOUNT SCORE LINES LEVEL PLAYTIME FIGUREX "
       "FIGUREY RANDSTATE'"},
      {"name %4", "line 12: a name's % is not followed by two hex digits"},
      {"name %G0", "line 12: a name's % is not followed by two hex digits"},
  };
  for (const auto& c : cases) {
    try {
      static_cast<void>(ParseLine(c.text, 12));
      ADD_FAILURE() << c.text << " was taken";
    } catch (const JournalError& error) {
      EXPECT_STREQ(error.what(), c.message);
      EXPECT_EQ(error.Line(), 12);
    }
  }
}

// Windows-1251 bytes: Cyrillic stays readable, everything else comes back byte for byte.
TEST(JournalLine, NamesKeepEveryByte) {
  // A lone '-' is written '%2D' because '-' stands for the empty name; '--' cannot be mistaken for
  // it. Space and '%' are escaped since one separates fields and the other starts an escape. Byte
  // 0x98 has no character in Windows-1251, so it stays a hex escape, while 0xFF is a letter.
  const struct {
    std::string cp1251;
    std::string written;
  } cases[] = {
      {"", "-"},
      {"-", "%2D"},
      {"Bob", "Bob"},
      {"\xC2\xE0\xF1\xFF", "Вася"},
      {"a b%c", "a%20b%25c"},
      {std::string("\x01\x7F\x98\xFF", 4), "%01%7F%98я"},
      {"--", "--"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeName(c.cp1251), c.written);
    EXPECT_EQ(UnescapeName(c.written, 1), c.cp1251) << c.written;
  }
}

}  // namespace
