/*
 * Derives the program's name once from its executable's path, so "C:\g\Foo.exe" gives "Foo"; the
 * returned pointer stays valid until static destruction.
 */
#include "platform/ProgramName.h"

#include <windows.h>

#include <string>

#include "platform/win32/WideText.h"

const char* ProgramName() {
  static const std::string name = [] {
    std::wstring path(MAX_PATH, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A length equal to the buffer's size means a cut-off path, which is dropped for the fallback
    // name.
    path.resize(length < path.size() ? length : 0);
    std::string base = Narrow(path.substr(path.find_last_of(L"\\/") + 1));
    if (base.size() > 4 && base.ends_with(".exe")) base.resize(base.size() - 4);
    return base.empty() ? std::string("vordex") : base;
  }();
  return name.c_str();
}
