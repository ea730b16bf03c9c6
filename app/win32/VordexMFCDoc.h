#pragma once

#include <functional>
#include <string>
#include <utility>

// The document on Windows holds no data: only its title and the file it was
// opened from or saved to (UTF-8).
class CVordexMFCDoc {
 public:
  CVordexMFCDoc() = default;
  CVordexMFCDoc(const CVordexMFCDoc&) = delete;
  CVordexMFCDoc& operator=(const CVordexMFCDoc&) = delete;

  // The new-document step: no file, the title "Untitled".
  void OnNewDocument();
  // Opens the file for reading and reads nothing; false when it cannot be opened.
  [[nodiscard]] bool OnOpenDocument(const std::string& path);
  // Writes the (empty) document to path: the file then exists with 0 bytes.
  [[nodiscard]] bool OnSaveDocument(const std::string& path);

  void SetTitle(const std::string& title);
  [[nodiscard]] const std::string& Title() const { return title_; }
  // The full path of the document's file; empty for a new document.
  [[nodiscard]] const std::string& PathName() const { return pathName_; }
  // Called with the new title whenever it changes.
  void OnTitleChanged(std::function<void(const std::string&)> listener) { titleListener_ = std::move(listener); }

 private:
  void SetPathName(const std::string& path);

  std::string title_;
  std::string pathName_;
  std::function<void(const std::string&)> titleListener_;
};
