/*
 * Prompts for a name and returns it in a single-byte code page: Ask runs the modal loop, and
 * OnCommand fills name_ on OK.
 */
#include "app/win32/NameDialog.h"

#include <array>

#include "app/win32/DialogIds.h"
#include "platform/CodePage1251.h"
#include "platform/win32/WideText.h"
#include "records/PlayerPrompts.h"

NameDialog::NameDialog() : ModalDialog(IDD_VORDEX_NAME) {}

std::string NameDialog::Ask(HWND owner) {
  // Cancel or a failed start then returns an empty name.
  name_.clear();
  Run(owner);
  return name_;
}

bool NameDialog::OnInit(HWND dialog) {
  SendDlgItemMessageW(dialog, IDC_NAME_EDIT, EM_LIMITTEXT, kNameBoxLength, 0);
  return true;
}

bool NameDialog::OnCommand(HWND dialog, int id, int /*code*/) {
  if (id != IDOK) return false;
  // One unit more than the limit, for the NUL that GetDlgItemTextW writes.
  std::array<wchar_t, kNameBoxLength + 1> text{};
  const UINT length = GetDlgItemTextW(dialog, IDC_NAME_EDIT, text.data(), static_cast<int>(text.size()));
  name_ = Utf8ToCp1251(Narrow(std::wstring_view(text.data(), length)));
  if (name_.size() > kNameBoxLength) name_.resize(kNameBoxLength);
  EndDialog(dialog, IDOK);
  return true;
}
