#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// The Win32 twin of ModalScript: plays one step on each dialog or message box
// that the calling thread opens while a blocking call runs (the first step on
// the first, the next on the next), from a thread timer that the modal loop
// delivers. A step should close its dialog, as the player would: a button,
// a key, the close box. A dialog beyond the last step, or one left open for
// more than five seconds, is cancelled, so the blocking call always returns;
// Unexpected() and TimedOut() then tell the test. Captions() are those of
// every dialog it met, in order.
class DialogScript {
 public:
  using Step = std::function<void(HWND dialog)>;

  explicit DialogScript(std::vector<Step> steps = {});
  ~DialogScript();
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  [[nodiscard]] int StepsRun() const { return next_; }
  [[nodiscard]] bool Unexpected() const { return unexpected_; }
  [[nodiscard]] bool TimedOut() const { return timedOut_; }
  [[nodiscard]] const std::vector<std::wstring>& Captions() const { return captions_; }

 private:
  static void CALLBACK OnTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
  void Poll();

  std::vector<Step> steps_;
  int next_ = 0;
  bool unexpected_ = false;
  bool timedOut_ = false;
  int polls_ = 0;
  HWND last_ = nullptr;
  std::vector<std::wstring> captions_;
  UINT_PTR timer_ = 0;
};

// What the steps do with a dialog's controls.
namespace dialog_input {

// The control's text.
[[nodiscard]] std::wstring Text(HWND window);
[[nodiscard]] std::wstring ItemText(HWND dialog, int id);
// A click of the button, as the mouse gives it.
void Click(HWND dialog, int id);
// A key pressed and released on the control, through the modal loop, which
// hands it to the dialog manager first (Enter, Escape, Tab).
void PressKey(HWND control, UINT key);
// Characters typed into the control, one WM_CHAR each.
void Type(HWND control, std::wstring_view text);
// The close box.
void Close(HWND dialog);
// Moves the focus to the control as Tab would.
void Focus(HWND dialog, int id);
[[nodiscard]] bool Checked(HWND dialog, int id);

}  // namespace dialog_input
