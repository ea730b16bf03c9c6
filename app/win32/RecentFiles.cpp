// Stand-in until the list lives in the registry: kept in memory.
#include "app/win32/RecentFiles.h"

#include <algorithm>

RecentFiles::RecentFiles() = default;

void RecentFiles::Add(const std::wstring& path) {
  std::erase(entries_, path);
  entries_.insert(entries_.begin(), path);
  if (entries_.size() > kEntries) entries_.resize(kEntries);
}
