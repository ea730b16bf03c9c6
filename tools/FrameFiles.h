#pragma once

#include <cstdint>
#include <string>

class Surface;

// The frames the window presents, every Nth as a numbered PNG file:
// DIR/frame-000001.png, frame-000002.png, ... with no gaps, the numbering an
// encoder's image-sequence input expects. The first file that cannot be
// written is reported on stderr, and no further one is tried.
class FrameFiles {
 public:
  // Makes the directory; the caller reports Failed() when it could not.
  FrameFiles(std::string directory, int every);

  void Present(const Surface& pixels);
  [[nodiscard]] bool Failed() const { return failed_; }

 private:
  std::string directory_;
  int every_;
  int64_t presents_ = 0;
  int64_t written_ = 0;
  bool failed_ = false;
};
