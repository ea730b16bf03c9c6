#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Surface.h"

struct xcb_connection_t;
class X11SharedMemory;

// Puts pixels of a surface straight into an X window, over a connection
// that its owner (the toolkit) keeps open for longer than the presenter. A few
// changed pixels go through the socket (PutImage); a large change goes
// through a shared-memory segment of ours (MIT-SHM), and the next put through
// it waits until the server has read it, which by then it mostly has.
class X11Presenter {
 public:
  // Changes of at least this many pixels go through the shared memory.
  static constexpr long long kSharedFrom = 16'384;

  // Null unless the window takes the surface's pixels as they are: 32 bits a
  // pixel, 0x..RRGGBB, in this machine's byte order.
  [[nodiscard]] static std::unique_ptr<X11Presenter> Create(xcb_connection_t* connection, uint32_t window);
  ~X11Presenter();
  X11Presenter(const X11Presenter&) = delete;
  X11Presenter& operator=(const X11Presenter&) = delete;

  [[nodiscard]] uint32_t Window() const { return window_; }
  // Puts rects of pixels at (x + dx, y + dy) of the window and sends them.
  void Put(const Surface& pixels, std::span<const PixelRect> rects, int dx, int dy);

 private:
  X11Presenter(xcb_connection_t* connection, uint32_t window, uint8_t depth);
  void PutThroughSocket(const Surface& pixels, PixelRect rect, int dx, int dy);
  void PutThroughSharedMemory(const Surface& pixels, std::span<const PixelRect> rects, int dx, int dy);
  // The segment's last put has been read; true when there is a segment of
  // the surface's size to write to.
  bool SharedMemoryFor(const Surface& pixels);

  xcb_connection_t* connection_;
  uint32_t window_;
  uint8_t depth_;
  uint32_t gc_ = 0;
  size_t maxRequestBytes_ = 0;
  std::vector<uint32_t> rows_;  // one rectangle's pixels, packed for the socket
  std::unique_ptr<X11SharedMemory> shared_;
  int sharedWidth_ = 0;
  int sharedHeight_ = 0;
  bool sharedRefused_ = false;
  bool sharedPending_ = false;
  unsigned int sharedDone_ = 0;  // a request answered once the server has read the segment's last put
};
