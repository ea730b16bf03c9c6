// The file search on Win32: FindFirstFileW and FindNextFileW over the folder
// of the pattern, on the real drives. The wildcard is matched by our own
// Matches, not by the system, which would also match the short 8.3 names
// ("*.jpg" finding "photo.jpeg" through "PHOTO~1.JPG").
#include "platform/FileSearch.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "platform/win32/WideText.h"

namespace {

// Closes a search handle on every path out.
class SearchHandle {
 public:
  explicit SearchHandle(HANDLE handle) : handle_(handle) {}
  ~SearchHandle() {
    if (Valid()) FindClose(handle_);
  }
  SearchHandle(const SearchHandle&) = delete;
  SearchHandle& operator=(const SearchHandle&) = delete;

  [[nodiscard]] bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE Get() const { return handle_; }

 private:
  HANDLE handle_;
};

struct SplitPattern {
  std::string folder;  // with its trailing separator, or empty for the current directory
  std::string wildcard;
};

// "m:\pics\*.jpg" -> "m:\pics\" and "*.jpg"; a drive that does not exist gives none.
std::optional<SplitPattern> Split(std::string_view pattern) {
  if (pattern.size() >= 2 && pattern[1] == ':' && std::isalpha(static_cast<unsigned char>(pattern[0])) &&
      !FileSearch::DriveDirectory(pattern[0])) {
    return std::nullopt;
  }
  const std::size_t separator = pattern.find_last_of("\\/:");
  if (separator == std::string_view::npos) return SplitPattern{{}, std::string(pattern)};
  return SplitPattern{std::string(pattern.substr(0, separator + 1)), std::string(pattern.substr(separator + 1))};
}

[[nodiscard]] bool IsRegularFile(const WIN32_FIND_DATAW& found) {
  return (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

}  // namespace

std::optional<std::string> FileSearch::DriveDirectory(char letter) {
  if (!std::isalpha(static_cast<unsigned char>(letter))) return std::nullopt;
  const std::string root{static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), ':', '\\'};
  if (GetDriveTypeW(Widen(root).c_str()) == DRIVE_NO_ROOT_DIR) return std::nullopt;
  return root;
}

bool FileSearch::Start(std::string_view pattern) {
  Close();
  const auto split = Split(pattern);
  if (!split) return false;
  WIN32_FIND_DATAW found{};
  const SearchHandle search(FindFirstFileW(Widen(split->folder + "*").c_str(), &found));
  if (!search.Valid()) return false;
  do {
    std::string name = Narrow(found.cFileName);
    if (IsRegularFile(found) && Matches(split->wildcard, name)) matches_.push_back(std::move(name));
  } while (matches_.size() < kMaxMatches && FindNextFileW(search.Get(), &found));
  if (matches_.empty()) return false;
  std::sort(matches_.begin(), matches_.end());
  open_ = true;
  next_ = 0;
  return Next();
}
