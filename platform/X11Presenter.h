#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Surface.h"

struct xcb_connection_t;
class X11SharedMemory;

// Puts pixels of a surface straight into an X window, over a connection
// that its owner (the toolkit) keeps open for longer than the presenter and
// every store it lends. A few changed pixels go through the socket
// (PutImage); a large change goes through a shared-memory segment of ours
// (MIT-SHM), copied there unless the surface lives in it (SharedStore). The
// server reads the segment after the put: nothing may write there before
// AwaitSharedPut, which by then has mostly nothing to wait for.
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
  // A store of width x height in the segment, for a surface to live in;
  // without one, a surface without a store.
  [[nodiscard]] Surface SharedStore(int width, int height);
  // pixels live in the segment.
  [[nodiscard]] bool Lent(const Surface& pixels) const;
  // Returns once the server has read the segment's last put.
  void AwaitSharedPut();

 private:
  X11Presenter(xcb_connection_t* connection, uint32_t window, uint8_t depth);
  void PutThroughSocket(const Surface& pixels, PixelRect rect, int dx, int dy);
  void PutThroughSharedMemory(const Surface& pixels, std::span<const PixelRect> rects, int dx, int dy);
  // The segment's last put has been read; true when there is a segment of
  // that size.
  bool SharedMemoryOf(int width, int height);

  xcb_connection_t* connection_;
  uint32_t window_;
  uint8_t depth_;
  uint32_t gc_ = 0;
  size_t maxRequestBytes_ = 0;
  std::vector<uint32_t> rows_;               // one rectangle's pixels, packed for the socket
  std::shared_ptr<X11SharedMemory> shared_;  // also held by the surface that lives in it
  int sharedWidth_ = 0;
  int sharedHeight_ = 0;
  bool sharedRefused_ = false;
  bool sharedPending_ = false;
  unsigned int sharedDone_ = 0;  // a request answered once the server has read the segment's last put
};
