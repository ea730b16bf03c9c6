#pragma once

#include <windows.h>

#include <optional>
#include <string>

// The Linux build's refusal of links planted by another user, on Win32: a
// symbolic link is followed when this user owns it (the token's user, or its
// default owner, which is Administrators for an elevated administrator), when
// the owner of the folder it stands in owns it, or when nobody else may add
// files to that folder. Owners come from the security descriptors.

// Whether the folder's DACL lets anyone but its owner, this user, SYSTEM and
// Administrators add a file; a missing DACL lets everyone. Deny entries are
// not weighed: an allowed other is enough to count.
[[nodiscard]] bool OthersMayAddFiles(const ACL* dacl, PSID folderOwner, PSID user, PSID userOwner);

// The rule above, on owners and the folder's DACL already read.
[[nodiscard]] bool MayFollowLink(PSID linkOwner, PSID folderOwner, const ACL* folderDacl, PSID user, PSID userOwner);

// Whether the name is a symbolic link (a reparse point of that tag).
[[nodiscard]] bool IsSymbolicLink(const std::wstring& path);

// The rule above for the link at path, its owners read from the system;
// false when they cannot be read.
[[nodiscard]] bool MayFollowLink(const std::wstring& path);

// Where the link at path points, made a path from the link's folder when it is
// relative; none when it cannot be read.
[[nodiscard]] std::optional<std::wstring> LinkTarget(const std::wstring& path);
