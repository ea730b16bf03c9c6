/*
 * Keeps a short list of paths, newest first, in memory and mirrors it in numbered registry values.
 * The constructor reads the values once; from then on entries_ decides, and Add rewrites the
 * values from it.
 */
#include "app/win32/RecentFiles.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/win32/UniqueKey.h"

namespace {

[[nodiscard]] std::wstring ValueName(int number) { return L"File" + std::to_wstring(number); }

[[nodiscard]] UniqueKey OpenKey(const std::wstring& path, REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key) != ERROR_SUCCESS) return {};
  return UniqueKey(key);
}

// A REG_SZ of at most kMaxPath characters, without its terminating NULs;
// none for anything else.
[[nodiscard]] std::optional<std::wstring> ReadPath(HKEY key, const std::wstring& name) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  // Room for the path and a NUL that a careless writer may have left out.
  constexpr DWORD kMaxBytes = (RecentFiles::kMaxPath + 1) * sizeof(wchar_t);
  if (type != REG_SZ || size > kMaxBytes) return std::nullopt;
  // The first query gave only the size in bytes. One extra unit leaves room for a missing NUL: 10
  // bytes of data get a buffer of 6 units.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  DWORD read = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &read) !=
          ERROR_SUCCESS ||
      type != REG_SZ) {
    return std::nullopt;  // changed between the two reads
  }
  // Cuts to what this read delivered, then at the first NUL, so neither the terminator nor
  // anything after it becomes part of the path.
  text.resize(std::min<std::size_t>(read / sizeof(wchar_t), text.size()));
  const std::size_t end = text.find(L'\0');
  if (end != std::wstring::npos) text.resize(end);
  if (text.empty() || text.size() > RecentFiles::kMaxPath) return std::nullopt;
  return text;
}

[[nodiscard]] bool SamePath(const std::wstring& a, const std::wstring& b) {
  // An ordinal comparison that ignores case does not depend on the user's locale.
  return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}

[[nodiscard]] std::wstring FullPath(const std::wstring& path) {
  std::wstring full(RecentFiles::kMaxPath + 1, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // On success the length leaves out the NUL. For a buffer that is too small it is the size
  // needed, so the buffer holds no usable path and the path is kept as given.
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  return full;
}

}  // namespace

RecentFiles::RecentFiles() : RecentFiles(kKey) {}

RecentFiles::RecentFiles(std::wstring key) : key_(std::move(key)) {
  const UniqueKey list = OpenKey(key_, KEY_QUERY_VALUE);
  if (!list.Valid()) return;
  for (int number = 1; number <= kEntries; ++number) {
    // A rejected value leaves no gap: without File2, File3 becomes the second entry.
    if (auto path = ReadPath(list.Get(), ValueName(number))) entries_.push_back(std::move(*path));
  }
}

void RecentFiles::Add(const std::wstring& path) {
  if (path.empty()) return;
  std::wstring full = FullPath(path);
  // Erasing first keeps a path from standing in the list twice: adding B to A, B, C gives B, A, C.
  std::erase_if(entries_, [&](const std::wstring& entry) { return SamePath(entry, full); });
  entries_.insert(entries_.begin(), std::move(full));
  if (entries_.size() > kEntries) entries_.resize(kEntries);
  Write();
}

void RecentFiles::Write() const {
  HKEY made = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                      &made, nullptr) != ERROR_SUCCESS) {
    return;  // the list lives on in memory
  }
  const UniqueKey list(made);
  for (int number = 1; number <= kEntries; ++number) {
    const std::wstring name = ValueName(number);
    if (number <= static_cast<int>(entries_.size())) {
      const std::wstring& entry = entries_[number - 1];
      // REG_SZ data is counted in bytes with its NUL: 5 characters are stored as 12 bytes.
      RegSetValueExW(list.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.c_str()),
                     static_cast<DWORD>((entry.size() + 1) * sizeof(wchar_t)));
    } else {
      RegDeleteValueW(list.Get(), name.c_str());
    }
  }
}
