#pragma once

#include <QString>
#include <functional>

class CGlass;
class CRecords;

// The document holds no data: only its title, the file it was opened from or
// saved to, and two references into the game view, refreshed at every paint,
// through which the frame's close handling reaches the game.
class CVordexMFCDoc {
 public:
  CVordexMFCDoc() = default;
  ~CVordexMFCDoc() = default;
  CVordexMFCDoc(const CVordexMFCDoc&) = delete;
  CVordexMFCDoc& operator=(const CVordexMFCDoc&) = delete;

  // The new-document step: no file, the title "Untitled".
  bool OnNewDocument();
  // Opens the file for reading and reads nothing; false when it cannot be opened.
  [[nodiscard]] bool OnOpenDocument(const QString& path);
  // Writes the (empty) document to path: the file then exists with 0 bytes.
  [[nodiscard]] bool OnSaveDocument(const QString& path);

  void SetTitle(const QString& title);
  [[nodiscard]] const QString& Title() const { return title_; }
  [[nodiscard]] const QString& PathName() const { return pathName_; }
  // Called with the new title whenever it changes.
  void OnTitleChanged(std::function<void(const QString&)> listener);

  void SetReferences(CRecords& records, CGlass& glass);
  [[nodiscard]] CRecords* Records() const { return records_; }
  [[nodiscard]] CGlass* Glass() const { return glass_; }

 private:
  void SetPathName(const QString& path);

  CRecords* records_ = nullptr;
  CGlass* glass_ = nullptr;
  QString title_;
  QString pathName_;
  std::function<void(const QString&)> titleListener_;
};
