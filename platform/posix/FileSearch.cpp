/*
 * Runs a DOS-style wildcard search over a real directory. Split cuts the pattern into folder and
 * wildcard, mapping a drive letter through the environment; Start gathers the matching names,
 * sorts them and lets Next deliver the first. A drive without a mapping or a search without
 * matches makes Start return false.
 */
#include "platform/FileSearch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

struct SplitPattern {
  std::string folder;
  std::string wildcard;
};

// "m:\pics\*.jpg" -> the mapped folder of m: joined with "pics", and "*.jpg".
std::optional<SplitPattern> Split(std::string_view pattern) {
  std::string folder = ".";
  if (pattern.size() >= 2 && pattern[1] == ':' && std::isalpha(static_cast<unsigned char>(pattern[0]))) {
    auto drive = FileSearch::DriveDirectory(pattern[0]);
    if (!drive) {
      return std::nullopt;
    }
    folder = *drive;
    // Only the drive goes, so "m:*.jpg" has no slash left and searches the mapped folder itself.
    pattern.remove_prefix(2);
  }
  std::string rest(pattern);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  const size_t slash = rest.rfind('/');
  if (slash != std::string::npos) {
    folder += '/';
    folder += rest.substr(0, slash);
    rest.erase(0, slash + 1);
  }
  return SplitPattern{folder, rest};
}

}  // namespace

std::optional<std::string> FileSearch::DriveDirectory(char letter) {
  // Upper-cased, so 'm' and 'M' both read VORDEX_DRIVE_M.
  const std::string variable =
      std::string("VORDEX_DRIVE_") + static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  const char* value = std::getenv(variable.c_str());
  if (value == nullptr || *value == '\0') {
    return std::nullopt;
  }
  return std::string(value);
}

bool FileSearch::Start(std::string_view pattern) {
  Close();
  const auto split = Split(pattern);
  if (!split) {
    return false;
  }
  std::error_code error;
  std::filesystem::directory_iterator entries(split->folder, error);
  // An error while listing ends the loop but keeps the names found so far; a folder that cannot be
  // opened yields none.
  for (; !error && entries != std::filesystem::directory_iterator() && matches_.size() < kMaxMatches;
       entries.increment(error)) {
    std::string name = entries->path().filename().string();
    std::error_code typeError;
    if (Matches(split->wildcard, name) && entries->is_regular_file(typeError)) {
      matches_.push_back(std::move(name));
    }
  }
  if (matches_.empty()) {
    return false;
  }
  // Directory order is unspecified; sorting makes the sequence repeatable.
  std::sort(matches_.begin(), matches_.end());
  open_ = true;
  next_ = 0;
  return Next();
}
