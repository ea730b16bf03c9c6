/*
 * Answers modal dialogs from inside the loop that blocks the caller. A thread timer calls Poll,
 * which looks for the shown and enabled dialog, notes its caption and runs the next step on it, or
 * cancels it when the steps are used up. The script is found through a thread-local pointer, so
 * make and destroy it on the thread that opens the dialogs, one script at a time.
 */
#include "testing/win32/DialogScript.h"

#include <array>

namespace {

constexpr UINT kPollMs = 5;
// 5000 / 5 gives 1000 polls; ticks are counted, not time, so slow ticks stretch the limit.
constexpr int kGiveUpPolls = 5000 / kPollMs;

// The thread's one running script: a thread timer has no data of its own.
thread_local DialogScript* running = nullptr;

// Carries the result out of the enumeration callback, which captures nothing.
thread_local HWND found = nullptr;

// The dialog the thread's modal loop serves: a dialog-class window of this
// thread that is shown and enabled (the one under it is disabled).
HWND ActiveDialog() {
  found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM) -> BOOL {
        std::array<wchar_t, 16> name{};
        GetClassNameW(window, name.data(), static_cast<int>(name.size()));
        if (std::wstring_view(name.data()) == L"#32770" && IsWindowVisible(window) && IsWindowEnabled(window)) {
          found = window;
          return FALSE;
        }
        return TRUE;
      },
      0);
  return found;
}

void Cancel(HWND dialog) {
  SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  // A dialog that stays up after IDCANCEL is ended directly, so that its modal loop can return.
  if (IsWindow(dialog) && IsWindowVisible(dialog)) EndDialog(dialog, IDCANCEL);
}

}  // namespace

DialogScript::DialogScript(std::vector<Step> steps) : steps_(std::move(steps)) {
  running = this;
  // Without a window the system picks the timer's id, which KillTimer needs later.
  timer_ = SetTimer(nullptr, 0, kPollMs, OnTimer);
}

DialogScript::~DialogScript() {
  KillTimer(nullptr, timer_);
  running = nullptr;
}

void CALLBACK DialogScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (running != nullptr) running->Poll();
}

void DialogScript::Poll() {
  // Forgetting a closed dialog lets a reused handle count as new.
  if (last_ != nullptr && !(IsWindow(last_) && IsWindowVisible(last_))) last_ = nullptr;
  const HWND dialog = ActiveDialog();
  if (dialog == nullptr) return;
  if (dialog == last_) {
    if (++polls_ > kGiveUpPolls) {
      timedOut_ = true;
      Cancel(dialog);
    }
    return;
  }
  // Set before the step runs: if the step pumps messages itself, ticks re-enter Poll, which must
  // already know this dialog.
  last_ = dialog;
  polls_ = 0;
  captions_.push_back(dialog_input::Text(dialog));
  if (next_ >= static_cast<int>(steps_.size())) {
    unexpected_ = true;
    Cancel(dialog);
    return;
  }
  steps_[static_cast<std::size_t>(next_++)](dialog);
}

namespace dialog_input {

std::wstring Text(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ItemText(HWND dialog, int id) { return Text(GetDlgItem(dialog, id)); }

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

// Posted, so that the modal loop's dialog manager sees them as it sees the keyboard's.
void PressKey(HWND control, UINT key) {
  const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
  PostMessageW(control, WM_KEYDOWN, key, scan | 1);
  // Bits 30 and 31 say that the key was down and is now released.
  PostMessageW(control, WM_KEYUP, key, scan | 1 | (LPARAM{3} << 30));
}

void Type(HWND control, std::wstring_view text) {
  for (const wchar_t character : text) SendMessageW(control, WM_CHAR, character, 1);
}

void Close(HWND dialog) { SendMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }

void Focus(HWND dialog, int id) {
  SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

}  // namespace dialog_input
