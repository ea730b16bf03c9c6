#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "app/win32/RecentFiles.h"

class CMainFrame;
class CVordexMFCDoc;
class CVordexMFCView;
class GameLayer;

// The application on Windows: the window classes, the document, the frame and
// the view, the accelerator table 128, the document commands, the about box
// and the message loop. One instance; the frame (and with it the view, which
// writes the records table) goes before the document.
class CVordexMFCApp {
 public:
  // Everything between the game and its view passes through layer (a journal
  // recorder), when there is one; it outlives the application.
  explicit CVordexMFCApp(GameLayer* layer = nullptr);
  ~CVordexMFCApp();
  CVordexMFCApp(const CVordexMFCApp&) = delete;
  CVordexMFCApp& operator=(const CVordexMFCApp&) = delete;

  // The start-up step: document is empty for a new document, or the UTF-8
  // name of a file to open as the document. False when start-up failed and
  // the program should end without a message loop.
  [[nodiscard]] bool InitInstance(const std::string& document);
  // The message loop, until the frame is destroyed; returns the exit status.
  [[nodiscard]] int Run();

  void OnCommand(int id);
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // Opens path as the document, as the open command does after its dialog.
  [[nodiscard]] bool OpenDocumentFile(const std::string& path);

  [[nodiscard]] CMainFrame* MainFrame() const { return frame_.get(); }
  [[nodiscard]] CVordexMFCDoc* Document() const { return document_.get(); }

 private:
  void AddToRecentFileList(const std::string& path);
  void ReportFailure(const char* what, const std::string& path) const;

  GameLayer* layer_;
  HACCEL accelerators_ = nullptr;
  RecentFiles recentFiles_;
  std::unique_ptr<CVordexMFCDoc> document_;
  std::unique_ptr<CMainFrame> frame_;
  CVordexMFCView* view_ = nullptr;  // the frame's, which owns it
};
