#pragma once

#include <windows.h>

// The window procedure of the windows an Owner creates with itself as
// CreateWindowExW's last argument: WM_NCCREATE ties the window to the object,
// whose member kWindow holds it and whose kOnMessage gets every message from
// then on; WM_NCDESTROY unties them, so no later message reaches the object.
template <typename Owner, HWND Owner::*kWindow, LRESULT (Owner::*kOnMessage)(UINT, WPARAM, LPARAM)>
LRESULT CALLBACK OwnedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // LPARAM and the window's user data carry addresses, as Windows defines them.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);  // NOLINT(performance-no-int-to-ptr)
    auto* owner = static_cast<Owner*>(create->lpCreateParams);
    owner->*kWindow = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  }
  const LONG_PTR data = GetWindowLongPtrW(window, GWLP_USERDATA);
  auto* owner = reinterpret_cast<Owner*>(data);  // NOLINT(performance-no-int-to-ptr)
  if (owner == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    owner->*kWindow = nullptr;
    return 0;
  }
  return (owner->*kOnMessage)(message, wParam, lParam);
}
