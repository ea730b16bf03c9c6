/*
 * Decides from owners and access lists whether a symbolic link may be followed, and reads where it
 * points. The path form of MayFollowLink collects the link's owner, the token's two SIDs and the
 * folder's owner and DACL, then passes them to the form that works on values alone, which turns to
 * OthersMayAddFiles only when no owner matches. A link whose owner cannot be read is refused.
 */
#include "platform/win32/LinkTrust.h"

#include <aclapi.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/UniqueHandle.h"

namespace {

// A buffer the system allocated with LocalAlloc, freed once.
class LocalMemory {
 public:
  LocalMemory() = default;
  ~LocalMemory() {
    if (memory_ != nullptr) LocalFree(memory_);
  }
  LocalMemory(const LocalMemory&) = delete;
  LocalMemory& operator=(const LocalMemory&) = delete;
  // SIDs and ACLs returned beside a descriptor point into it, so this object must outlive their
  // use.
  [[nodiscard]] PSECURITY_DESCRIPTOR* Receive() { return &memory_; }

 private:
  PSECURITY_DESCRIPTOR memory_ = nullptr;
};

[[nodiscard]] bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return IsWellKnownSid(sid, type) != FALSE; }

// A null SID matches nothing, not even another null, so an unread token never counts as an owner.
[[nodiscard]] bool Same(PSID a, PSID b) { return a != nullptr && b != nullptr && EqualSid(a, b) != FALSE; }

// The part of a reparse point's data that a symbolic link has (REPARSE_DATA_BUFFER's first member).
struct SymbolicLinkData {
  DWORD tag;
  WORD dataLength;
  WORD reserved;
  // Offsets and lengths are in bytes, not characters, and offsets count from the end of this
  // 20-byte header.
  WORD substituteOffset;
  WORD substituteLength;
  WORD printOffset;
  WORD printLength;
  ULONG flags;
};

// Keeps the separator of a root, since "C:" alone means the drive's current folder: "C:\x" gives
// "C:\", "C:\a\x" gives "C:\a", "C:x" gives "C:" and a bare "x" gives ".".
[[nodiscard]] std::wstring FolderOf(const std::wstring& path) {
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : L".";
  if (separator == 0) return path.substr(0, 1);
  if (separator == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, separator);
}

// The token's user and default owner, read once.
struct Token {
  std::vector<std::byte> user;
  std::vector<std::byte> owner;
};

// The SIDs inside point into these buffers, which the static keeps alive for callers. A failed
// read leaves its buffer empty, which MayFollowLink turns into a null SID.
[[nodiscard]] const Token& ProcessToken() {
  static const Token token = [] {
    Token read;
    HANDLE raw = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &raw)) return read;
    const UniqueHandle handle(raw);
    for (auto [kind, into] : {std::pair{TokenUser, &read.user}, std::pair{TokenOwner, &read.owner}}) {
      DWORD size = 0;
      // This call is meant to fail: with no buffer it only reports the size needed.
      GetTokenInformation(handle.Get(), kind, nullptr, 0, &size);
      into->resize(size);
      if (size == 0 || !GetTokenInformation(handle.Get(), kind, into->data(), size, &size)) into->clear();
    }
    return read;
  }();
  return token;
}

}  // namespace

bool OthersMayAddFiles(const ACL* dacl, PSID folderOwner, PSID user, PSID userOwner) {
  // A null DACL grants everything, while one with no entries grants nothing and falls through the
  // loop to false.
  if (dacl == nullptr) return true;
  constexpr DWORD kAddsFiles = FILE_ADD_FILE | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!GetAce(const_cast<ACL*>(dacl), i, &entry)) return true;  // a DACL we cannot read: assume the worst
    const auto* header = static_cast<const ACE_HEADER*>(entry);
    // An inherit-only entry applies to what is created in the folder, not to the folder itself.
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
    const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
    if ((allowed->Mask & kAddsFiles) == 0) continue;
    // The SID is stored inside the entry, starting at this field, so its address is the SID's.
    PSID sid = const_cast<DWORD*>(&allowed->SidStart);
    if (Same(sid, folderOwner) || Same(sid, user) || Same(sid, userOwner) || IsWellKnown(sid, WinLocalSystemSid) ||
        IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinCreatorOwnerSid) ||
        IsWellKnown(sid, WinCreatorOwnerRightsSid)) {
      continue;
    }
    return true;
  }
  return false;
}

bool MayFollowLink(PSID linkOwner, PSID folderOwner, const ACL* folderDacl, PSID user, PSID userOwner) {
  // Without this, an unknown owner would match nobody below but could still pass on the folder's
  // DACL.
  if (linkOwner == nullptr) return false;
  if (Same(linkOwner, user) || Same(linkOwner, userOwner) || Same(linkOwner, folderOwner)) return true;
  return !OthersMayAddFiles(folderDacl, folderOwner, user, userOwner);
}

bool IsSymbolicLink(const std::wstring& path) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  FindClose(search);
  // The search describes the link, not its target. dwReserved0 holds a tag only when the reparse
  // attribute is set, so that is tested first; a junction has another tag and gives false.
  return (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && found.dwReserved0 == IO_REPARSE_TAG_SYMLINK;
}

bool MayFollowLink(const std::wstring& path) {
  // FILE_FLAG_OPEN_REPARSE_POINT opens the link itself; without it the owner read would be the
  // target's. FILE_FLAG_BACKUP_SEMANTICS is needed for links to directories.
  const UniqueHandle link(CreateFileW(path.c_str(), READ_CONTROL,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!link.Valid()) return false;
  PSID linkOwner = nullptr;
  LocalMemory linkDescriptor;
  if (GetSecurityInfo(link.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &linkOwner, nullptr, nullptr, nullptr,
                      linkDescriptor.Receive()) != ERROR_SUCCESS) {
    return false;
  }
  const Token& token = ProcessToken();
  PSID user = token.user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(token.user.data())->User.Sid;
  PSID userOwner = token.owner.empty() ? nullptr : reinterpret_cast<const TOKEN_OWNER*>(token.owner.data())->Owner;
  // Settled before the folder is read, so this user's own link is followed even where the folder's
  // security cannot be read.
  if (Same(linkOwner, user) || Same(linkOwner, userOwner)) return true;
  std::wstring folder = FolderOf(path);
  PSID folderOwner = nullptr;
  ACL* dacl = nullptr;
  LocalMemory folderDescriptor;
  if (GetNamedSecurityInfoW(folder.data(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                            &folderOwner, nullptr, &dacl, nullptr, folderDescriptor.Receive()) != ERROR_SUCCESS) {
    return false;
  }
  return MayFollowLink(linkOwner, folderOwner, dacl, user, userOwner);
}

std::optional<std::wstring> LinkTarget(const std::wstring& path) {
  const UniqueHandle link(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!link.Valid()) return std::nullopt;
  std::vector<std::byte> data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!DeviceIoControl(link.Get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(), static_cast<DWORD>(data.size()),
                       &got, nullptr) ||
      got < sizeof(SymbolicLinkData)) {
    return std::nullopt;
  }
  SymbolicLinkData header{};
  std::memcpy(&header, data.data(), sizeof header);
  // Both header fields are 16-bit, so these sums cannot overflow. With offset 0 and length 22 the
  // text starts at byte 20, needs 42 bytes in got, and makes 11 characters.
  const std::size_t start = sizeof header + header.substituteOffset;
  if (header.tag != IO_REPARSE_TAG_SYMLINK || start + header.substituteLength > got) return std::nullopt;
  std::wstring target(header.substituteLength / sizeof(wchar_t), L'\0');
  std::memcpy(target.data(), data.data() + start, target.size() * sizeof(wchar_t));
  if ((header.flags & SYMLINK_FLAG_RELATIVE) != 0) return FolderOf(path) + L"\\" + target;
  if (target.starts_with(L"\\??\\")) target.erase(0, 4);
  return target;
}
