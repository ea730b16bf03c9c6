// What the file search does the same on every system: the wildcard match and
// the walk through the sorted matches.
#include "platform/FileSearch.h"

#include <cctype>

namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

bool FileSearch::Matches(std::string_view wildcard, std::string_view name) {
  // Iterative glob with one backtrack point for the last '*'.
  size_t w = 0;
  size_t n = 0;
  size_t starW = std::string_view::npos;
  size_t starN = 0;
  while (n < name.size()) {
    if (w < wildcard.size() && (wildcard[w] == '?' || Lower(wildcard[w]) == Lower(name[n]))) {
      ++w;
      ++n;
    } else if (w < wildcard.size() && wildcard[w] == '*') {
      starW = w++;
      starN = n;
    } else if (starW != std::string_view::npos) {
      w = starW + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (w < wildcard.size() && wildcard[w] == '*') {
    ++w;
  }
  return w == wildcard.size();
}

bool FileSearch::Next() {
  if (!open_ || next_ >= matches_.size()) {
    return false;
  }
  name_ = matches_[next_++];
  return true;
}

void FileSearch::Close() {
  open_ = false;
  matches_.clear();
  next_ = 0;
}
