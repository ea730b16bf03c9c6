/*
 * Ties the window to the document and the view: Create connects them, resizing stretches the view
 * over the frame, and closing asks the player first. Until Create has run, both pointers are null,
 * and the event handlers allow for that.
 */
#include "app/MainFrame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>

#include "app/VordexMFCApp.h"
#include "app/VordexMFCDoc.h"
#include "app/VordexMFCView.h"
#include "records/RecordPrompts.h"

namespace {

// The frame's title, the first part of the document string.
constexpr const char* kFrameTitle = "VordexMFC";

// The client size of a full-screen window: the screen less the panels.
QSize FullScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // The fixed size serves when Qt reports no screen.
  return screen != nullptr ? screen->availableGeometry().size() : QSize(800, 600);
}

}  // namespace

CMainFrame::CMainFrame() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
  setWindowIcon(CVordexMFCApp::Icon());
  setMinimumHeight(kMinTrackHeight);
  // Nothing is cleared to a background colour: the view covers the frame.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
}

CMainFrame::~CMainFrame() = default;

// The title is shown once by hand because the handler only hears of later changes. The handler
// holds this frame's address, so the document must not call it after the frame is gone. The view
// is made before the geometry is set, so that the resize that follows finds it.
void CMainFrame::Create(CVordexMFCDoc& document, GameLayer* layer) {
  document_ = &document;
  ShowTitle(document.Title());
  document.OnTitleChanged([this](const QString& title) { ShowTitle(title); });
  view_ = new CVordexMFCView(this, layer);
  view_->OnCreate(document);
  const QSize size = FullScreenSize();
  setGeometry(0, 0, size.width(), size.height());
}

void CMainFrame::ShowTitle(const QString& documentTitle) {
  // A document titled "Untitled" gives "Untitled - VordexMFC".
  setWindowTitle(documentTitle + QStringLiteral(" - ") + QString::fromLatin1(kFrameTitle));
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
  // Qt can deliver a resize before Create has made the view.
  if (view_ != nullptr) view_->setGeometry(rect());
  QWidget::resizeEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  CGlass* glass = document_ != nullptr ? document_->Glass() : nullptr;
  CRecords* records = document_ != nullptr ? document_->Records() : nullptr;
  // Runs before the question is put, so it has happened even when the close is then refused.
  if (view_ != nullptr) view_->Hosted().Closing();
  // Without a glass or records there is nothing to ask about and the window closes. Ignoring the
  // event keeps it open.
  if (glass != nullptr && records != nullptr && !ConfirmClose(*glass, *records, view_->Prompts())) {
    event->ignore();
    return;
  }
  event->accept();
}
