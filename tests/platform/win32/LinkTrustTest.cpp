// Whether a symbolic link is followed, on the owners and the folder's DACL as
// security descriptors in SDDL give them: the player's own links and the
// folder owner's are, a third user's only where nobody else may add files.
// Wine makes no symbolic links, so the chain walk itself is not run here.
#include "platform/win32/LinkTrust.h"

#include <windows.h>
// After windows.h, whose types they use.
#include <sddl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const wchar_t* kPlayer = L"S-1-5-21-1-2-3-1001";
constexpr const wchar_t* kFolderOwner = L"S-1-5-21-1-2-3-1002";
constexpr const wchar_t* kThirdUser = L"S-1-5-21-1-2-3-1003";

// A security descriptor made from SDDL, freed at the end.
class Descriptor {
 public:
  explicit Descriptor(const std::wstring& sddl) {
    EXPECT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor_, nullptr))
        << GetLastError();
  }
  ~Descriptor() { LocalFree(descriptor_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  [[nodiscard]] PSID Owner() const {
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    GetSecurityDescriptorOwner(descriptor_, &owner, &defaulted);
    return owner;
  }
  [[nodiscard]] const ACL* Dacl() const {
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    ACL* dacl = nullptr;
    GetSecurityDescriptorDacl(descriptor_, &present, &dacl, &defaulted);
    return present ? dacl : nullptr;
  }

 private:
  PSECURITY_DESCRIPTOR descriptor_ = nullptr;
};

// The folder owned by kFolderOwner, with the given DACL entries; none stands
// for a folder without a DACL, which lets everyone in.
[[nodiscard]] std::wstring Folder(const std::wstring& entries) {
  return std::wstring(L"O:") + kFolderOwner + L"D:" + entries;
}

const std::wstring kPrivate = std::wstring(L"(A;;FA;;;SY)(A;;FA;;;BA)(A;;FA;;;") + kFolderOwner + L")(A;;FR;;;WD)";

TEST(LinkTrust, OthersMayAddFilesWhereAnAllowedEntryLetsThem) {
  struct Case {
    const char* what;
    std::wstring dacl;
    bool others;
  };
  const Case cases[] = {
      {"the owner, the system and administrators; everyone reads", kPrivate, false},
      {"the player too", kPrivate + L"(A;;FA;;;" + kPlayer + L")", false},
      {"everyone may add files", kPrivate + L"(A;;0x2;;;WD)", true},
      {"authenticated users may write", kPrivate + L"(A;;GW;;;AU)", true},
      {"all users have every right", kPrivate + L"(A;;GA;;;BU)", true},
      {"a third user may add files", kPrivate + L"(A;;FW;;;" + kThirdUser + L")", true},
      {"only for what is made inside", kPrivate + L"(A;OICIIO;FA;;;WD)", false},
      {"a denial is no permission", kPrivate + L"(D;;FA;;;WD)", false},
      {"no DACL at all", L"", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Descriptor folder(Folder(c.dacl));
    const Descriptor player(std::wstring(L"O:") + kPlayer);
    const ACL* dacl = c.dacl.empty() ? nullptr : folder.Dacl();
    EXPECT_EQ(OthersMayAddFiles(dacl, folder.Owner(), player.Owner(), nullptr), c.others);
  }
}

TEST(LinkTrust, ALinkIsFollowedWhenItsOwnerIsTrustedOrNobodyElseMayPlantOne) {
  struct Case {
    const char* what;
    const wchar_t* linkOwner;
    std::wstring dacl;
    bool follows;
  };
  const std::wstring shared = kPrivate + L"(A;;0x2;;;WD)";
  const Case cases[] = {
      {"a third user's link in a shared folder", kThirdUser, shared, false},
      {"the player's own link there", kPlayer, shared, true},
      {"the folder owner's link there", kFolderOwner, shared, true},
      {"a third user's link in a folder nobody else may write", kThirdUser, kPrivate, true},
      {"a third user's link in a folder without a DACL", kThirdUser, L"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Descriptor folder(Folder(c.dacl));
    const Descriptor link(std::wstring(L"O:") + c.linkOwner);
    const Descriptor player(std::wstring(L"O:") + kPlayer);
    const ACL* dacl = c.dacl.empty() ? nullptr : folder.Dacl();
    EXPECT_EQ(MayFollowLink(link.Owner(), folder.Owner(), dacl, player.Owner(), nullptr), c.follows);
  }
}

}  // namespace
