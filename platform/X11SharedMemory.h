#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

// A System V shared-memory segment of ours, attached to this process and to
// the X server (MIT-SHM), so that the server reads pixels straight from it.
// Removed from the system at once: it lives until both sides detach, which
// the destructor does for both.
class X11SharedMemory {
 public:
  // Null when the segment cannot be made or the server cannot attach it (no
  // MIT-SHM, a server on another machine).
  [[nodiscard]] static std::unique_ptr<X11SharedMemory> Attach(xcb_connection_t* connection, size_t bytes);
  ~X11SharedMemory();
  X11SharedMemory(const X11SharedMemory&) = delete;
  X11SharedMemory& operator=(const X11SharedMemory&) = delete;

  [[nodiscard]] uint32_t* Pixels() const { return pixels_; }
  [[nodiscard]] size_t Bytes() const { return bytes_; }
  // The server's name of the segment (an xcb_shm_seg_t).
  [[nodiscard]] uint32_t Segment() const { return segment_; }

 private:
  X11SharedMemory(xcb_connection_t* connection, uint32_t* pixels, size_t bytes)
      : connection_(connection), pixels_(pixels), bytes_(bytes) {}

  xcb_connection_t* connection_;
  uint32_t* pixels_;
  size_t bytes_;
  uint32_t segment_ = 0;
};
