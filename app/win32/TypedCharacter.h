#pragma once

#include <cstdint>
#include <optional>

// What a WM_CHAR of the wide window types for the character commands: the
// Windows-1251 byte of the UTF-16 unit. Control characters (Ctrl+S, Enter,
// Escape, ...) and the halves of a surrogate pair type nothing, as on Linux;
// a character the code page lacks types '?'.
[[nodiscard]] std::optional<unsigned> TypedCharacter(uint64_t wParam);
