#pragma once

#include <string>
#include <string_view>

// The one Windows-1251 table of the program.
// A character the code page lacks becomes '?'.
[[nodiscard]] unsigned char ToCp1251(char32_t character);
[[nodiscard]] char32_t FromCp1251(unsigned char byte);
[[nodiscard]] std::string Utf8ToCp1251(std::string_view utf8);
[[nodiscard]] std::string Cp1251ToUtf8(std::string_view bytes);
