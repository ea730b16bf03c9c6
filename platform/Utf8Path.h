#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// std::filesystem's paths from and to our UTF-8 strings. A path's plain
// narrow string is in the ANSI code page on Windows, which loses what it
// cannot hold, so the UTF-8 forms are used; on Linux both are the same bytes.
[[nodiscard]] inline std::filesystem::path PathFromUtf8(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

[[nodiscard]] inline std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}
