#pragma once

#include <cstdint>
#include <vector>

class QString;

// Qt key events in the terms of the game: the platform's virtual-key codes and
// Windows-1251 characters.

// The virtual-key code of a key; 0 when the game's platform has none for it.
// Letters and digits go by the key's place on the keyboard (the X11 keycode of
// a US layout), so the P key is 0x50 on any layout; without a keycode (0, as
// on the offscreen platform) they go by Qt's key.
[[nodiscard]] uint32_t VirtualKeyFor(int qtKey, uint32_t nativeScanCode);

// The characters a key press typed, as Windows-1251 codes; control characters
// (Ctrl+S, Enter, Escape, ...) type nothing.
[[nodiscard]] std::vector<unsigned> TypedCharacters(const QString& text);
