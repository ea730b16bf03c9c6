/*
 * Puts rectangles of a surface into an X11 window, either as image data sent over the connection
 * or through a memory segment shared with the X server. Create makes a presenter only for a window
 * whose pixel layout equals the surface's, so pixels go out without conversion. Put picks the
 * route by the total area. After a shared put the server may still be reading the segment, so
 * AwaitSharedPut has to run before the segment is written again or replaced; SharedMemoryOf does
 * that for both Put and SharedStore.
 */
#include "platform/X11Presenter.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "platform/X11SharedMemory.h"

namespace {

constexpr size_t kPutImageHeader = 24;  // bytes before the pixels in a PutImage request

// XCB hands out replies that the caller must release with free; a null reply is harmless here.
// Copying this object would free the same reply twice.
template <typename Reply>
struct ReplyPtr {
  Reply* reply;
  ~ReplyPtr() { std::free(reply); }
};

// The window's visual keeps red, green and blue in the surface's places.
bool TakesSurfacePixels(const xcb_setup_t* setup, xcb_visualid_t visual, uint8_t depth) {
  // Pixels are sent as raw 32-bit words, so the server has to expect this machine's byte order.
  const uint8_t machineOrder =
      std::endian::native == std::endian::little ? XCB_IMAGE_ORDER_LSB_FIRST : XCB_IMAGE_ORDER_MSB_FIRST;
  if (setup->image_byte_order != machineOrder) return false;
  bool packed = false;
  for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem > 0; xcb_format_next(&format)) {
    // With 32 bits a pixel and padding of at most 32, a row has no filler: 5 pixels take exactly
    // 20 bytes.
    if (format.data->depth == depth) packed = format.data->bits_per_pixel == 32 && format.data->scanline_pad <= 32;
  }
  if (!packed) return false;
  for (auto screen = xcb_setup_roots_iterator(setup); screen.rem > 0; xcb_screen_next(&screen)) {
    for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem > 0; xcb_depth_next(&depths)) {
      for (auto v = xcb_depth_visuals_iterator(depths.data); v.rem > 0; xcb_visualtype_next(&v)) {
        if (v.data->visual_id != visual) continue;
        return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xFF0000 &&
               v.data->green_mask == 0xFF00 && v.data->blue_mask == 0xFF;
      }
    }
  }
  return false;
}

}  // namespace

// Null when the connection has failed, the window does not answer, or its pixels are laid out
// differently. The depth found here goes with every later put.
std::unique_ptr<X11Presenter> X11Presenter::Create(xcb_connection_t* connection, uint32_t window) {
  if (connection == nullptr || window == 0 || xcb_connection_has_error(connection) != 0) return nullptr;
  const ReplyPtr<xcb_get_window_attributes_reply_t> attributes{
      xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr)};
  const ReplyPtr<xcb_get_geometry_reply_t> geometry{
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr)};
  if (attributes.reply == nullptr || geometry.reply == nullptr ||
      !TakesSurfacePixels(xcb_get_setup(connection), attributes.reply->visual, geometry.reply->depth)) {
    return nullptr;
  }
  return std::unique_ptr<X11Presenter>(new X11Presenter(connection, window, geometry.reply->depth));
}

X11Presenter::X11Presenter(xcb_connection_t* connection, uint32_t window, uint8_t depth)
    : connection_(connection),
      window_(window),
      depth_(depth),
      gc_(xcb_generate_id(connection)),
      maxRequestBytes_(size_t{xcb_get_maximum_request_length(connection)} * 4) {
  xcb_create_gc(connection_, gc_, window_, 0, nullptr);
}

X11Presenter::~X11Presenter() {
  AwaitSharedPut();  // a surface may go on living in the segment
  shared_.reset();
  xcb_free_gc(connection_, gc_);
  xcb_flush(connection_);
}

void X11Presenter::Put(const Surface& pixels, std::span<const PixelRect> rects, int dx, int dy) {
  long long area = 0;
  for (const PixelRect& rect : rects) area += static_cast<long long>(rect.width) * rect.height;
  // The area is tested first, so small puts neither create a segment nor wait for one. The segment
  // is sized for the whole surface, not for the rectangles.
  if (area >= kSharedFrom && SharedMemoryOf(pixels.Width(), pixels.Height())) {
    PutThroughSharedMemory(pixels, rects, dx, dy);
  } else {
    for (const PixelRect& rect : rects) PutThroughSocket(pixels, rect, dx, dy);
  }
  xcb_flush(connection_);
}

void X11Presenter::PutThroughSocket(const Surface& pixels, PixelRect rect, int dx, int dy) {
  const size_t rowBytes = static_cast<size_t>(rect.width) * sizeof(uint32_t);
  // With a limit of 262140 bytes and a width of 800, a row is 3200 bytes and 81 rows fit, so a
  // height of 200 goes out as 81, 81 and 38. At least one row keeps the loop moving. The width is
  // a divisor here and must not be zero.
  const int rowsPerRequest = static_cast<int>(std::max<size_t>(1, (maxRequestBytes_ - kPutImageHeader) / rowBytes));
  for (int top = rect.y; top < rect.y + rect.height; top += rowsPerRequest) {
    const int rows = std::min(rowsPerRequest, rect.y + rect.height - top);
    // PutImage data carries no stride, so the rows are packed together first.
    rows_.resize(static_cast<size_t>(rect.width) * rows);
    for (int row = 0; row < rows; ++row) {
      const uint32_t* from = pixels.Bits() + static_cast<size_t>(top + row) * pixels.Width() + rect.x;
      std::memcpy(rows_.data() + static_cast<size_t>(row) * rect.width, from, rowBytes);
    }
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(rect.width),
                  static_cast<uint16_t>(rows), static_cast<int16_t>(rect.x + dx), static_cast<int16_t>(top + dy), 0,
                  depth_, static_cast<uint32_t>(rowBytes * rows), reinterpret_cast<const uint8_t*>(rows_.data()));
  }
}

// The segment is the surface's store, or mirrors it: each rectangle is then
// copied to its own place there first.
void X11Presenter::PutThroughSharedMemory(const Surface& pixels, std::span<const PixelRect> rects, int dx, int dy) {
  // A surface that already lives in the segment needs no copy. Otherwise the same offset serves
  // both sides, since the segment has the surface's width.
  const bool copies = !Lent(pixels);
  for (const PixelRect& rect : rects) {
    for (int y = rect.y; copies && y < rect.y + rect.height; ++y) {
      const size_t at = static_cast<size_t>(y) * pixels.Width() + rect.x;
      std::memcpy(shared_->Pixels() + at, pixels.Bits() + at, static_cast<size_t>(rect.width) * sizeof(uint32_t));
    }
    xcb_shm_put_image(connection_, window_, gc_, static_cast<uint16_t>(sharedWidth_),
                      static_cast<uint16_t>(sharedHeight_), static_cast<uint16_t>(rect.x),
                      static_cast<uint16_t>(rect.y), static_cast<uint16_t>(rect.width),
                      static_cast<uint16_t>(rect.height), static_cast<int16_t>(rect.x + dx),
                      static_cast<int16_t>(rect.y + dy), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, shared_->Segment(), 0);
  }
  // The focus itself is of no interest. The server handles a connection's requests in order, so
  // the reply to this one shows that the puts before it are done with the segment.
  sharedDone_ = xcb_get_input_focus(connection_).sequence;
  sharedPending_ = true;
}

// The surface shares ownership of the segment, which therefore outlives the presenter's own
// reference to it.
Surface X11Presenter::SharedStore(int width, int height) {
  if (!SharedMemoryOf(width, height)) return {};
  return {width, height, shared_->Pixels(), shared_};
}

bool X11Presenter::Lent(const Surface& pixels) const { return shared_ && pixels.Bits() == shared_->Pixels(); }

void X11Presenter::AwaitSharedPut() {
  if (!sharedPending_) return;
  // Blocks until the reply is there. On a failed connection it is null, which free accepts, and
  // the wait still ends.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus_cookie_t{sharedDone_}, nullptr));
  sharedPending_ = false;
}

bool X11Presenter::SharedMemoryOf(int width, int height) {
  // Comes before all the checks, because on success the caller may write to the segment, and a new
  // size drops it.
  AwaitSharedPut();
  // The protocol carries image sizes in 16 bits. A size turned down here does not count as a
  // refusal, so a later one may still succeed.
  if (sharedRefused_ || width <= 0 || height <= 0 || width > UINT16_MAX || height > UINT16_MAX) return false;
  if (shared_ && sharedWidth_ == width && sharedHeight_ == height) return true;
  shared_ = X11SharedMemory::Attach(connection_, static_cast<size_t>(width) * height * 4);
  // One failed attach is remembered: later calls return false at once and Put stays with the
  // socket.
  sharedRefused_ = shared_ == nullptr;
  sharedWidth_ = width;
  sharedHeight_ = height;
  return !sharedRefused_;
}
