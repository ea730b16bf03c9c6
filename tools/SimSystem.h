#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class TextPainter;

// What the simulator takes from its system for a run. On Linux: a Qt
// application, which the fonts and the picture decoder's plug-ins need,
// without a display. On Windows: COM for the imaging component, and the fonts
// of GDI.
class SimSystem {
 public:
  explicit SimSystem(char** argv);
  ~SimSystem();
  SimSystem(const SimSystem&) = delete;
  SimSystem& operator=(const SimSystem&) = delete;

  // The fonts the frames are drawn with.
  [[nodiscard]] std::unique_ptr<TextPainter> MakeTextPainter() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Before anything is printed: standard input and output carry bytes as they
// are (Windows' C runtime would write "\r\n" for "\n" and stop reading at ^Z).
void UseBinaryStandardStreams();

// A new directory of this user's, vordex-sim- and a unique ending, in the
// system's temporary folder; none, and why, when it cannot be made.
[[nodiscard]] std::optional<std::filesystem::path> MakeTemporaryDirectory(std::string& error);
