/*
 * Checks the two halves of keyboard input by table: VirtualKeyFor, which turns a Qt key and a
 * keycode into a virtual key, and TypedCharacters, which turns typed text into Windows-1251 codes.
 */
#include "app/KeyMap.h"

#include <gtest/gtest.h>

#include <QString>
#include <Qt>

namespace {

// Qt names a Cyrillic key by its capital letter.
constexpr int kKeyZe = 0x0417;    // З
constexpr int kKeyYeru = 0x042B;  // Ы
constexpr int kKeyDe = 0x0414;    // Д

// A scanCode of 0 stands for an event without a keycode, and an expected virtualKey of 0 for no
// mapping.
struct KeyCase {
  const char* what;
  int qtKey;
  uint32_t scanCode;
  uint32_t virtualKey;
};

// For letters and digits the place on the keyboard wins: keycode 33 gives 0x50 whether the layout
// types P or З. Without a keycode, Latin P still gives 0x50 but З gives 0.
TEST(VirtualKeyFor, MapsKeysAsThePlatformNamesThem) {
  const KeyCase cases[] = {
      {"P on a US layout", Qt::Key_P, 33, 0x50},
      {"the P key on a Russian layout types З", kKeyZe, 33, 0x50},
      {"S on a Russian layout types Ы", kKeyYeru, 39, 0x53},
      {"L on a Russian layout types Д", kKeyDe, 46, 0x4C},
      {"digit 1 by place, shifted", Qt::Key_Exclam, 10, 0x31},
      {"a Cyrillic key without a keycode has no code", kKeyZe, 0, 0},
      {"a letter without a keycode goes by Qt's key", Qt::Key_P, 0, 0x50},
      {"left arrow", Qt::Key_Left, 113, 0x25},
      {"up arrow", Qt::Key_Up, 111, 0x26},
      {"right arrow", Qt::Key_Right, 114, 0x27},
      {"down arrow", Qt::Key_Down, 116, 0x28},
      {"pause", Qt::Key_Pause, 127, 0x13},
      {"escape", Qt::Key_Escape, 9, 0x1B},
      {"F6", Qt::Key_F6, 72, 0x75},
      {"control", Qt::Key_Control, 37, 0x11},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(VirtualKeyFor(c.qtKey, c.scanCode), c.virtualKey) << c.what;
  }
}

struct TextCase {
  const char* text;  // UTF-8
  std::vector<unsigned> codes;
};

// Д is U+0414 and becomes 0xC4; Ctrl+S arrives as 0x13 and yields an empty list.
TEST(TypedCharacters, GivesWindows1251CodesAndDropsControlCharacters) {
  const TextCase cases[] = {
      {"s", {0x73}}, {"S", {0x53}}, {"ы", {0xFB}}, {"Д", {0xC4}}, {"\x13", {}},  // Ctrl+S
      {"\r", {}},    {"\x1b", {}},  {"\x7f", {}},  {"", {}},      {"ab", {0x61, 0x62}},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(TypedCharacters(QString::fromUtf8(c.text)), c.codes) << c.text;
  }
}

}  // namespace
