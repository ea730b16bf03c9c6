#pragma once

#include <string>
#include <string_view>

// Our narrow strings are UTF-8; the wide API wants UTF-16. A byte sequence that
// is no UTF-8 becomes U+FFFD, never an error.
[[nodiscard]] std::wstring Widen(std::string_view utf8);
[[nodiscard]] std::string Narrow(std::wstring_view utf16);
