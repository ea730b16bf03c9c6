/*
 * Tracks which file is the current document, by full path and title, without reading or writing
 * any contents. Opening and saving only try to open the file, and the path and title change after
 * that succeeds, so a failed call keeps the old ones.
 */
#include "app/win32/VordexMFCDoc.h"

#include <windows.h>

#include "platform/win32/UniqueHandle.h"
#include "platform/win32/WideText.h"

namespace {

// The name after the last folder separator.
std::wstring FileNameOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void CVordexMFCDoc::OnNewDocument() {
  pathName_.clear();
  SetTitle("Untitled");
}

bool CVordexMFCDoc::OnOpenDocument(const std::string& path) {
  const std::wstring wide = Widen(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
  const UniqueHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  SetPathName(path);
  return true;
}

bool CVordexMFCDoc::OnSaveDocument(const std::string& path) {
  const std::wstring wide = Widen(path);
  // CREATE_ALWAYS empties an existing file, so the caller must have settled beforehand that its
  // contents may go.
  const UniqueHandle file(
      CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  SetPathName(path);
  return true;
}

void CVordexMFCDoc::SetPathName(const std::string& path) {
  const std::wstring wide = Widen(path);
  std::wstring full(MAX_PATH, L'\0');
  DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // A length that reaches the buffer's size is the size needed, NUL included: if 300 units are
  // needed, MAX_PATH (260) is too small, and the second call returns 299.
  if (length >= full.size()) {
    full.resize(length);
    length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  }
  // Failure leaves full empty, and the path is then kept as given.
  full.resize(length < full.size() ? length : 0);
  pathName_ = full.empty() ? path : Narrow(full);
  SetTitle(Narrow(FileNameOf(full.empty() ? wide : full)));
}

void CVordexMFCDoc::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  if (titleListener_) titleListener_(title_);
}
