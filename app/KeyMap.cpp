/*
 * Translates Qt's key codes and typed text into the game's codes. VirtualKeyFor tries the key's
 * place first, then its Qt name, then the function keys, while TypedCharacters handles the text
 * separately, so one press can yield a key code, characters or both.
 */
#include "app/KeyMap.h"

#include <QList>
#include <QString>
#include <Qt>
#include <array>

#include "platform/CodePage1251.h"

namespace {

// Virtual-key codes of letters and digits equal their uppercase ASCII codes, hence the character
// literals. The Q key has evdev code 16, so its keycode is 24.
struct ScanKey {
  uint32_t keycode;  // X11 keycode: the evdev code plus 8
  uint32_t virtualKey;
};

// The letter and digit keys of a standard keyboard, by place.
// clang-format off
constexpr std::array<ScanKey, 36> kScanKeys{{
    {10, '1'}, {11, '2'}, {12, '3'}, {13, '4'}, {14, '5'},
    {15, '6'}, {16, '7'}, {17, '8'}, {18, '9'}, {19, '0'},
    {24, 'Q'}, {25, 'W'}, {26, 'E'}, {27, 'R'}, {28, 'T'},
    {29, 'Y'}, {30, 'U'}, {31, 'I'}, {32, 'O'}, {33, 'P'},
    {38, 'A'}, {39, 'S'}, {40, 'D'}, {41, 'F'}, {42, 'G'},
    {43, 'H'}, {44, 'J'}, {45, 'K'}, {46, 'L'},
    {52, 'Z'}, {53, 'X'}, {54, 'C'}, {55, 'V'}, {56, 'B'}, {57, 'N'}, {58, 'M'},
}};
// clang-format on

struct NamedKey {
  // Two Qt keys may share a code: Enter on the keypad counts as Return, and Backtab, which Qt
  // reports for Shift+Tab, as Tab.
  int qtKey;
  uint32_t virtualKey;
};

// clang-format off
constexpr std::array<NamedKey, 27> kNamedKeys{{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},      {Qt::Key_Backtab, 0x09},
    {Qt::Key_Return, 0x0D},    {Qt::Key_Enter, 0x0D},    {Qt::Key_Shift, 0x10},
    {Qt::Key_Control, 0x11},   {Qt::Key_Alt, 0x12},      {Qt::Key_Pause, 0x13},
    {Qt::Key_CapsLock, 0x14},  {Qt::Key_Escape, 0x1B},   {Qt::Key_Space, 0x20},
    {Qt::Key_PageUp, 0x21},    {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},     {Qt::Key_Up, 0x26},
    {Qt::Key_Right, 0x27},     {Qt::Key_Down, 0x28},     {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},    {Qt::Key_Delete, 0x2E},   {Qt::Key_Meta, 0x5B},
    {Qt::Key_Menu, 0x5D},      {Qt::Key_NumLock, 0x90},  {Qt::Key_ScrollLock, 0x91},
}};
// clang-format on

}  // namespace

// Place has to be tried before the Qt key, which follows the active layout and may name a
// different letter.
uint32_t VirtualKeyFor(int qtKey, uint32_t nativeScanCode) {
  for (const ScanKey& key : kScanKeys) {
    if (key.keycode == nativeScanCode) return key.virtualKey;
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.qtKey == qtKey) return key.virtualKey;
  }
  // Both ranges run without gaps, so an offset is enough: F5 is 4 past F1 and gives 0x74.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return static_cast<uint32_t>(0x70 + (qtKey - Qt::Key_F1));
  // With a keycode present, a letter from a place not in the table gives 0 instead of falling back
  // to the layout's letter.
  if (nativeScanCode == 0 &&
      ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))) {
    return static_cast<uint32_t>(qtKey);
  }
  return 0;
}

std::vector<unsigned> TypedCharacters(const QString& text) {
  std::vector<unsigned> codes;
  // UCS-4 joins surrogate pairs, so a character beyond the basic plane is converted once and not
  // as two halves.
  for (const char32_t character : text.toUcs4()) {
    // Tested on the Unicode value, before conversion: Windows-1251 uses codes from 0x80 to 0x9F
    // for printable characters, which a later test would drop.
    if (character < 0x20 || (character >= 0x7F && character < 0xA0)) continue;
    codes.push_back(ToCp1251(character));
  }
  return codes;
}
