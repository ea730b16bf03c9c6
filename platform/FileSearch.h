#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Find-first / find-next over a pattern such as "m:\*.jpg". A drive letter names
// a directory only where the user has mapped it, with an environment variable
// VORDEX_DRIVE_<LETTER> (VORDEX_DRIVE_M=/home/me/pictures for m:); an unmapped
// drive does not exist and the search cannot start. Without a drive the folder
// is relative to the current directory. Matches are regular files whose names
// fit the last component's wildcards (* and ?, ASCII case ignored), reported
// by bare name in byte order of the names.
class FileSearch {
 public:
  // Opens the search on its first match; false (and closed) when there is none.
  [[nodiscard]] bool Start(std::string_view pattern);
  // Moves to the next match; false at the end, where Name() keeps the last one.
  [[nodiscard]] bool Next();
  void Close();
  [[nodiscard]] const std::string& Name() const { return name_; }

  // The directory a drive letter maps to, when the user mapped one.
  [[nodiscard]] static std::optional<std::string> DriveDirectory(char letter);
  [[nodiscard]] static bool Matches(std::string_view wildcard, std::string_view name);

  // A folder with more matching files than this reports only the first ones read.
  static constexpr size_t kMaxMatches = 100000;

 private:
  std::vector<std::string> matches_;
  size_t next_ = 0;
  bool open_ = false;
  std::string name_;
};
