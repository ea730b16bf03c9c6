/*
 * Keeps a document's path and title and tells one listener when the title changes. Opening only
 * tests the file and saving empties it; both set path and title only after that has succeeded.
 */
#include "app/VordexMFCDoc.h"

#include <QFile>
#include <QFileInfo>
#include <utility>

bool CVordexMFCDoc::OnNewDocument() {
  pathName_.clear();
  SetTitle(QStringLiteral("Untitled"));
  return true;
}

bool CVordexMFCDoc::OnOpenDocument(const QString& path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
  SetPathName(path);
  return true;
}

bool CVordexMFCDoc::OnSaveDocument(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  SetPathName(path);
  return true;
}

void CVordexMFCDoc::SetPathName(const QString& path) {
  pathName_ = QFileInfo(path).absoluteFilePath();
  SetTitle(QFileInfo(path).fileName());
}

void CVordexMFCDoc::SetTitle(const QString& title) {
  // An equal title stops here, so setting the same one at every tick does not reach the listener.
  if (title == title_) return;
  title_ = title;
  if (titleListener_) titleListener_(title_);
}

void CVordexMFCDoc::OnTitleChanged(std::function<void(const QString&)> listener) {
  // Replaces the former listener; the new one is not told the present title.
  titleListener_ = std::move(listener);
}

void CVordexMFCDoc::SetReferences(CRecords& records, CGlass& glass) {
  records_ = &records;
  glass_ = &glass;
}
