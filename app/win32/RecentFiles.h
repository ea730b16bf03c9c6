#pragma once

#include <string>
#include <vector>

// The framework's recent-file list of the Windows build, in the registry area
// "Software\Local AppWizard-Generated Applications\VordexMFC" of the current
// user: key "Recent File List", values "File1" to "File4", the newest first.
class RecentFiles {
 public:
  static constexpr int kEntries = 4;

  // Reads the list as the registry holds it.
  RecentFiles();

  // path becomes the first entry (moved up when it is in the list already)
  // and the list is written back.
  void Add(const std::wstring& path);
  [[nodiscard]] const std::vector<std::wstring>& Entries() const { return entries_; }

 private:
  std::vector<std::wstring> entries_;
};
