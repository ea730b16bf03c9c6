#pragma once

#include <string>
#include <vector>

// The framework's recent-file list of the Windows build, in the registry area
// "Software\Local AppWizard-Generated Applications\VordexMFC" of the current
// user: key "Recent File List", values "File1" to "File4" (REG_SZ), the
// newest first. A value that is empty, of another type or longer than
// kMaxPath characters is passed over; the list keeps the others in order.
class RecentFiles {
 public:
  static constexpr int kEntries = 4;
  static constexpr const wchar_t* kKey =
      L"Software\\Local AppWizard-Generated Applications\\VordexMFC\\Recent File List";
  // The longest path Windows takes, in UTF-16 units.
  static constexpr std::size_t kMaxPath = 32767;

  // Reads the list as the registry holds it.
  RecentFiles();
  // The list under another key of HKEY_CURRENT_USER.
  explicit RecentFiles(std::wstring key);

  // path, made a full path, becomes the first entry (moved up when it is in
  // the list already, whatever the case of its letters) and the list is
  // written back: File1 to FileN, the values past the last entry removed.
  void Add(const std::wstring& path);
  [[nodiscard]] const std::vector<std::wstring>& Entries() const { return entries_; }

 private:
  void Write() const;

  std::wstring key_;
  std::vector<std::wstring> entries_;
};
