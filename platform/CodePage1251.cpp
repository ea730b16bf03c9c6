/*
 * Converts text between UTF-8 and the one-byte code page a character at a time, with a code point
 * as the step between. Towards bytes, NextCodePoint decodes and ToCp1251 searches kUpperHalf for
 * the value; back again, FromCp1251 indexes the same table and AppendUtf8 encodes the result.
 * Values below 0x80 bypass the table in both directions. Nothing is kept between calls, and
 * malformed text does not stop a conversion but comes out as '?'.
 */
#include "platform/CodePage1251.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// Doubles as the table entry of the unassigned byte and as the decoder's mark for malformed input,
// so ToCp1251 turns both into '?'.
constexpr char32_t kUnassigned = 0xFFFD;
constexpr unsigned char kMissing = '?';

// Bytes 0x80 to 0xFF; the bytes below are ASCII. 0x98 is unassigned.
// clang-format off
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    // 0x90
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    kUnassigned, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0 to 0xFF: А to я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

// Decodes one UTF-8 sequence at text[pos], advancing pos; a malformed
// sequence gives kUnassigned and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
  // The caller must have checked that pos is inside text; the read here does not.
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  // Payload bits of the lead byte, continuation bytes, smallest value of that length.
  struct Form {
    unsigned char mask, pattern, payload;
    int extra;
    char32_t least;
  };
  // The patterns exclude each other, so at most one row fits. Stray continuation bytes (0x80 to
  // 0xBF) and leads from 0xF8 up fit none.
  constexpr Form kForms[] = {{0xE0, 0xC0, 0x1F, 1, 0x80}, {0xF0, 0xE0, 0x0F, 2, 0x800}, {0xF8, 0xF0, 0x07, 3, 0x10000}};
  const Form* form = nullptr;
  for (const Form& f : kForms) {
    if ((lead & f.mask) == f.pattern) form = &f;
  }
  if (form == nullptr) return kUnassigned;
  const int extra = form->extra;
  const char32_t least = form->least;
  // For 0xD0 0x90 the lead leaves 0x10, and the loop makes (0x10 << 6) | 0x10 = 0x410, the letter
  // А.
  char32_t value = lead & form->payload;
  const std::size_t start = pos;
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
      // Back to just after the lead byte, so what follows is decoded afresh: 0xD0 0x41 gives '?'
      // and then 'A'.
      pos = start;
      return kUnassigned;
    }
    value = (value << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3Fu);
  }
  // Refuses overlong forms, surrogates and values past the last code point: 0xC0 0x80 decodes to
  // 0, below the 0x80 a two-byte form must reach.
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kUnassigned;
  return value;
}

// Picks the shortest form that holds the value: U+20AC is below 0x10000 and becomes 0xE2 0x82
// 0xAC.
void AppendUtf8(std::string& out, char32_t c) {
  const auto byte = [&out](uint32_t b) { out.push_back(static_cast<char>(b)); };
  const auto v = static_cast<uint32_t>(c);
  if (v < 0x80) {
    byte(v);
  } else if (v < 0x800) {
    byte(0xC0 | (v >> 6));
    byte(0x80 | (v & 0x3F));
  } else if (v < 0x10000) {
    byte(0xE0 | (v >> 12));
    byte(0x80 | ((v >> 6) & 0x3F));
    byte(0x80 | (v & 0x3F));
  } else {
    byte(0xF0 | (v >> 18));
    byte(0x80 | ((v >> 12) & 0x3F));
    byte(0x80 | ((v >> 6) & 0x3F));
    byte(0x80 | (v & 0x3F));
  }
}

}  // namespace

unsigned char ToCp1251(char32_t character) {
  if (character < 0x80) return static_cast<unsigned char>(character);
  // Without this test the search would find the mark in the table and return 0x98.
  if (character == kUnassigned) return kMissing;
  // The table is ordered by byte, not by code point, hence a linear search: U+0410 stands at index
  // 0x40 and gives 0xC0.
  for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
    if (kUpperHalf[i] == character) return static_cast<unsigned char>(0x80 + i);
  }
  return kMissing;
}

char32_t FromCp1251(unsigned char byte) { return byte < 0x80 ? byte : kUpperHalf[byte - 0x80]; }

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  // Each decoded character takes at least one input byte and gives one output byte, so this is
  // enough.
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    out.push_back(static_cast<char>(ToCp1251(NextCodePoint(utf8, pos))));
  }
  return out;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  // Two bytes suit Cyrillic letters; 0x88 (U+20AC) needs three, and the string then grows if it
  // must.
  out.reserve(bytes.size() * 2);
  for (const char b : bytes) AppendUtf8(out, FromCp1251(static_cast<unsigned char>(b)));
  return out;
}
