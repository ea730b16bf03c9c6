#include "app/VordexMFCApp.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QSettings>
#include <QShortcut>
#include <QStandardPaths>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/VordexMFCDoc.h"
#include "app/VordexMFCView.h"
#include "game/Snapshot.h"
#include "platform/AtomicFile.h"
#include "platform/SettingsStore.h"
#include "records/Records.h"
#include "records/RecordsDlg.h"

namespace {

// The framework's own settings area and the application's name in it.
constexpr const char* kRegistryArea = "Local AppWizard-Generated Applications";
constexpr const char* kAppName = "VordexMFC";
constexpr const char* kRecentSection = "Recent File List";
constexpr const char* kFileFilter = QT_TRANSLATE_NOOP("CVordexMFCApp", "All Files (*.*)");

QSettings FrameworkSettings() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kRegistryArea),
                   QString::fromLatin1(kAppName));
}

// QSettings reads the whole file as soon as it is made, so the file is looked
// at first: one that is too large or cannot be read is neither read nor
// replaced; the recent-file list then lives in memory only.
bool FrameworkSettingsUsable() {
  const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u'/' +
                       QString::fromLatin1(kRegistryArea) + u'/' + QString::fromLatin1(kAppName) +
                       QStringLiteral(".ini");
  return SettingsStore::ReadWhole(QFile::encodeName(path).toStdString()).has_value();
}

QString RecentKey(int number) { return QStringLiteral("File%1").arg(number); }

QString FileFilter() { return QCoreApplication::translate("CVordexMFCApp", kFileFilter); }

}  // namespace

CVordexMFCApp::CVordexMFCApp(GameLayer* layer) : layer_(layer) {}

// The frame goes first, and with it the view, which writes the records table.
CVordexMFCApp::~CVordexMFCApp() { frame_.reset(); }

QIcon CVordexMFCApp::Icon() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/vordex/vordex-32.png"), QSize(32, 32));
  icon.addFile(QStringLiteral(":/vordex/vordex-16.png"), QSize(16, 16));
  return icon;
}

bool CVordexMFCApp::InitInstance(const QStringList& arguments) {
  // A game killed in the middle of a save leaves the temporary file beside the file.
  for (const std::string& file : {std::string(kRecordsFile), std::string(kSnapshotFile),
                                  QFile::encodeName(SettingsStore::FilePath()).toStdString()}) {
    RemoveLeftoverTemporary(file);
  }
  LoadStdProfileSettings();
  document_ = std::make_unique<CVordexMFCDoc>();
  frame_ = std::make_unique<CMainFrame>();
  frame_->Create(*document_, layer_);
  view_ = frame_->View();
  InstallAccelerators();
  if (arguments.isEmpty()) {
    OnFileNew();
  } else if (!OpenDocumentFile(arguments.front())) {
    ReportOpenFailure(arguments.front());
    return false;
  }
  frame_->show();
  frame_->activateWindow();
  view_->setFocus();
  frame_->repaint();
  return true;
}

void CVordexMFCApp::LoadStdProfileSettings() {
  recentFiles_.clear();
  if (!FrameworkSettingsUsable()) return;
  QSettings settings = FrameworkSettings();
  settings.beginGroup(QString::fromLatin1(kRecentSection));
  for (int number = 1; number <= kRecentFiles; ++number) {
    const QString path = settings.value(RecentKey(number)).toString();
    if (!path.isEmpty()) recentFiles_.append(path);
  }
}

void CVordexMFCApp::AddToRecentFileList(const QString& path) {
  recentFiles_.removeAll(path);
  recentFiles_.prepend(path);
  while (recentFiles_.size() > kRecentFiles) recentFiles_.removeLast();
  if (!FrameworkSettingsUsable()) return;
  QSettings settings = FrameworkSettings();
  settings.beginGroup(QString::fromLatin1(kRecentSection));
  for (int number = 1; number <= kRecentFiles; ++number) {
    if (number <= recentFiles_.size()) {
      settings.setValue(RecentKey(number), recentFiles_.at(number - 1));
    } else {
      settings.remove(RecentKey(number));
    }
  }
}

// Ctrl+N, Ctrl+O, Ctrl+S and F2. The edit keys and F6 have no command here:
// they reach the game as plain keys and do nothing else.
void CVordexMFCApp::InstallAccelerators() {
  const auto add = [this](const char* keys, void (CVordexMFCApp::*command)()) {
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(keys)), frame_.get());
    QObject::connect(shortcut, &QShortcut::activated, frame_.get(), [this, command] { (this->*command)(); });
  };
  add("Ctrl+N", &CVordexMFCApp::OnFileNew);
  add("Ctrl+O", &CVordexMFCApp::OnFileOpen);
  add("Ctrl+S", &CVordexMFCApp::OnFileSave);
  add("F2", &CVordexMFCApp::OnShowRecords);
}

void CVordexMFCApp::OnAppAbout() {
  CAboutDlg about;
  about.exec();
}

void CVordexMFCApp::OnShowRecords() {
  CRecordsDlg records(view_->Records(), frame_.get());
  records.exec();
}

void CVordexMFCApp::OnFileNew() {
  view_->Hosted().Command("new");
  document_->OnNewDocument();
  view_->OnInitialUpdate();
}

void CVordexMFCApp::OnFileOpen() {
  view_->Hosted().Command("open");
  const QString path =
      // Without a caption of ours the dialog is titled "Open" in the toolkit's language.
      QFileDialog::getOpenFileName(frame_.get(), QString(), QString(), FileFilter());
  if (path.isEmpty()) return;
  if (!OpenDocumentFile(path)) ReportOpenFailure(path);
}

bool CVordexMFCApp::OpenDocumentFile(const QString& path) {
  if (!document_->OnOpenDocument(path)) return false;
  AddToRecentFileList(document_->PathName());
  view_->OnInitialUpdate();
  return true;
}

void CVordexMFCApp::ReportOpenFailure(const QString& path) const {
  QMessageBox::warning(frame_ && frame_->isVisible() ? frame_.get() : nullptr, QString::fromLatin1(kAppName),
                       QCoreApplication::translate("CVordexMFCApp", "Cannot open the file \"%1\".").arg(path),
                       QMessageBox::Ok);
}

// The document holds no data, so saving writes an empty file. Save writes
// straight only where that loses nothing (no file yet, or an empty one);
// otherwise it asks for a name like Save As, whose dialog asks before it
// replaces a file.
void CVordexMFCApp::OnFileSave() {
  view_->Hosted().Command("save");
  const QString path = document_->PathName();
  const QFileInfo file(path);
  if (path.isEmpty() || (file.exists() && file.size() > 0)) {
    OnFileSaveAs();
    return;
  }
  if (document_->OnSaveDocument(path)) AddToRecentFileList(document_->PathName());
}

void CVordexMFCApp::OnFileSaveAs() {
  view_->Hosted().Command("save-as");
  const QString suggested = document_->PathName().isEmpty() ? document_->Title() : document_->PathName();
  // Titled "Save As" in the toolkit's language.
  const QString path = QFileDialog::getSaveFileName(frame_.get(), QString(), suggested, FileFilter());
  if (path.isEmpty()) return;
  if (!document_->OnSaveDocument(path)) {
    QMessageBox::warning(frame_.get(), QString::fromLatin1(kAppName),
                         QCoreApplication::translate("CVordexMFCApp", "Cannot save the file \"%1\".").arg(path),
                         QMessageBox::Ok);
    return;
  }
  AddToRecentFileList(document_->PathName());
}
