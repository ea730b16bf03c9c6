#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <memory>

class CMainFrame;
class CVordexMFCDoc;
class CVordexMFCView;
class GameLayer;
class QWidget;

// The application: the framework's settings area with the recent-file list,
// the document, the frame and the view, the document commands and the about
// box. One instance, built before start-up, destroyed after the loop ends.
class CVordexMFCApp {
 public:
  static constexpr int kRecentFiles = 4;

  // Everything between the game and its view passes through layer (a journal
  // recorder), when there is one; it outlives the application.
  explicit CVordexMFCApp(GameLayer* layer = nullptr);
  ~CVordexMFCApp();
  CVordexMFCApp(const CVordexMFCApp&) = delete;
  CVordexMFCApp& operator=(const CVordexMFCApp&) = delete;

  // The start-up step. arguments are the program's own (Qt's already taken
  // out): none, or the name of a file to open as the document. False when
  // start-up failed and the program should end without a message loop.
  [[nodiscard]] bool InitInstance(const QStringList& arguments);

  // Icon resource 128: the 32 x 32 and 16 x 16 images.
  [[nodiscard]] static QIcon Icon();

  // Commands.
  void OnAppAbout();
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  // F2: the ten best in the "Рекорды" dialog.
  void OnShowRecords();
  // Opens path as the document, as the open command does after its dialog.
  [[nodiscard]] bool OpenDocumentFile(const QString& path);

  [[nodiscard]] CMainFrame* MainFrame() const { return frame_.get(); }
  [[nodiscard]] CVordexMFCDoc* Document() const { return document_.get(); }
  [[nodiscard]] const QStringList& RecentFiles() const { return recentFiles_; }

 private:
  void LoadStdProfileSettings();
  void AddToRecentFileList(const QString& path);
  void InstallAccelerators();
  void ReportOpenFailure(const QString& path) const;

  GameLayer* layer_;
  QStringList recentFiles_;
  // Destroyed after the frame (and with it the view): see the destructor.
  std::unique_ptr<CVordexMFCDoc> document_;
  std::unique_ptr<CMainFrame> frame_;
  CVordexMFCView* view_ = nullptr;  // the frame's, which owns it
};
