/*
 * Puts each Windows dialog behind a plain function that builds the dialog object for one call and
 * runs it over the owner window, while simple questions and errors use message boxes.
 */
#include "app/win32/Dialogs.h"

#include "app/win32/DialogIds.h"
#include "app/win32/ModalDialog.h"
#include "app/win32/NameDialog.h"
#include "app/win32/RecordsDialog.h"
#include "app/win32/SettingsDialog.h"
#include "platform/win32/WideText.h"
#include "remote/KeyChannel.h"

namespace {

// The about box (template 100): no data, OK closes it.
class AboutBox final : public ModalDialog {
 public:
  AboutBox() : ModalDialog(IDD_VORDEX_ABOUT) {}
};

}  // namespace

std::string Win32Prompts::AskName() { return NameDialog().Ask(owner_); }

// Cancel, Esc and a box that could not be shown all give something other than IDOK, so they count
// as staying.
bool Win32Prompts::AskLeave() {
  return MessageBoxW(owner_, L" Уверены, что хотите выйти ", L"В Н И М А Н И Е ! ! !", MB_OKCANCEL) == IDOK;
}

void RunInitialSettings(HWND owner, GameSettings& values) { SettingsDialog(values).RunInitial(owner); }

void RunSettingsDialog(HWND owner, GameSettings& values) { SettingsDialog(values).Run(owner); }

void ShowRecordsDialog(HWND owner, const CRecords& records) { RecordsDialog(records).Run(owner); }

void ShowAboutBox(HWND owner) { AboutBox().Run(owner); }

void ShowChannelError(HWND owner) {
  // The widened strings are temporaries that live until the whole call ends, so their pointers
  // hold while the box is open.
  MessageBoxW(owner, Widen(kChannelErrorText).c_str(), Widen(kChannelErrorCaption).c_str(), MB_OK | MB_ICONWARNING);
}
