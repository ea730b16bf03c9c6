/*
 * Maps the low 16 bits of wParam to a code page byte: 0x41 passes, while 0x1B and 0xD800 give
 * nothing.
 */
#include "app/win32/TypedCharacter.h"

#include "platform/CodePage1251.h"

std::optional<unsigned> TypedCharacter(uint64_t wParam) {
  const auto unit = static_cast<char32_t>(wParam & 0xFFFF);
  if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0) || (unit >= 0xD800 && unit < 0xE000)) return std::nullopt;
  return ToCp1251(unit);
}
