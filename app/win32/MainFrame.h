#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

class CVordexMFCDoc;
class CVordexMFCView;
class GameLayer;

// The only top-level window on Windows: a WS_POPUP window with a sizing
// border and neither title bar nor menu bar, the game view as its one child
// filling its client area. Created with the size of a full-screen window
// (SM_CXFULLSCREEN by SM_CYFULLSCREEN), then moved to the top left corner; the
// view keeps fitting it around the glass. Its window text is the document's
// title followed by " - VordexMFC".
class CMainFrame {
 public:
  static constexpr const wchar_t* kClassName = L"VordexMFCFrame";
  static constexpr int kMaximizedHeight = 200;
  // The smallest height the border can be dragged to.
  static constexpr int kMinTrackHeight = 320;

  CMainFrame();
  ~CMainFrame();
  CMainFrame(const CMainFrame&) = delete;
  CMainFrame& operator=(const CMainFrame&) = delete;

  // Registers the frame's window class with icon 128 and no background brush.
  static bool Register(HINSTANCE instance);
  // Creates the window, and with it the view over the layer (whose creation
  // starts the game). command gets the WM_COMMAND ids the frame receives.
  [[nodiscard]] bool Create(CVordexMFCDoc& document, GameLayer* layer, std::function<void(int)> command);

  [[nodiscard]] HWND Window() const { return window_; }
  [[nodiscard]] CVordexMFCView* View() const { return view_.get(); }

 private:
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  [[nodiscard]] bool OnCreate();
  // WM_CLOSE: the close question when the score would enter the table; the
  // window is destroyed unless the player stays.
  void OnClose();
  void ShowTitle(const std::string& documentTitle);

  HWND window_ = nullptr;
  CVordexMFCDoc* document_ = nullptr;
  GameLayer* layer_ = nullptr;
  std::function<void(int)> command_;
  std::unique_ptr<CVordexMFCView> view_;
};
