#pragma once

#include <QWidget>

class CVordexMFCDoc;
class CVordexMFCView;
class GameLayer;

// The only top-level window: no title bar, no menu bar, the game view as its
// one child filling it. Starts at the top left with the size of a full-screen
// window; the view keeps fitting it around the glass.
class CMainFrame final : public QWidget {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Window creation: makes the view over the layer (whose own creation starts
  // the game), then moves to the top left corner with the full-screen size.
  void Create(CVordexMFCDoc& document, GameLayer* layer = nullptr);

  [[nodiscard]] CVordexMFCView* View() const { return view_; }

  // The smallest height the border can be dragged to.
  static constexpr int kMinTrackHeight = 320;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void ShowTitle(const QString& documentTitle);

  CVordexMFCView* view_ = nullptr;  // a Qt child of the frame
  CVordexMFCDoc* document_ = nullptr;
};
