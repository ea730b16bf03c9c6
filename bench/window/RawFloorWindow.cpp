// The raw floor of the game window's figures: a bare X client of the glass's
// size, without a toolkit, that puts only what changed. What it costs the X
// server and itself is what any client pays for the same pixels. measure.py
// runs it under the same Xvfb as the game.
//
//   vordex-raw-floor tick PERIOD_MS
//       every PERIOD_MS 160 pixels change (a 40 x 4 strip moving down a row)
//       and are put through the socket (xcb_put_image), until killed;
//   vordex-raw-floor burst PIXELS FRAMES
//       FRAMES frames of a put of one square of about PIXELS pixels through a
//       shared-memory segment of its own and a 1 ms sleep, the completion of
//       each put awaited after the sleep; prints "frames_per_second N" and ends.
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;
constexpr uint32_t kBackground = 0xFF936D64;

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

class RawFloorWindow {
 public:
  RawFloorWindow() : connection_(xcb_connect(nullptr, nullptr)), pixels_(size_t{kWidth} * kHeight, kBackground) {
    if (xcb_connection_has_error(connection_) != 0) return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    depth_ = screen->root_depth;
    window_ = xcb_generate_id(connection_);
    const uint32_t values[] = {1, XCB_EVENT_MASK_EXPOSURE};  // override-redirect: no manager places it
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK,
                      values);
    gc_ = xcb_generate_id(connection_);
    xcb_create_gc(connection_, gc_, window_, 0, nullptr);
    xcb_map_window(connection_, window_);
    xcb_flush(connection_);
    WaitForExpose();
    Put(0, 0, kWidth, kHeight);
  }
  ~RawFloorWindow() {
    if (segment_ != 0) xcb_shm_detach(connection_, segment_);
    xcb_disconnect(connection_);
    if (shared_ != nullptr) shmdt(shared_);
  }
  RawFloorWindow(const RawFloorWindow&) = delete;
  RawFloorWindow& operator=(const RawFloorWindow&) = delete;

  [[nodiscard]] bool Usable() const { return window_ != 0; }

  // Every period a strip of 160 pixels changes and is put, until killed.
  void Ticks(int period) {
    auto next = Clock::now();
    for (int step = 0;; ++step) {
      next += std::chrono::milliseconds(period);
      WaitUntil(next);
      const int y = 60 + step % 400;
      pixels_[static_cast<size_t>(y) * kWidth + 380] = static_cast<uint32_t>(step);
      Put(380, y, 40, 4);
      xcb_flush(connection_);
    }
  }

  // Frames of a put through the segment and a 1 ms sleep; frames per second,
  // or 0 without the shared memory.
  double Burst(int side, int frames) {
    if (!AttachSegment()) return 0.0;
    const auto start = Clock::now();
    xcb_get_input_focus_cookie_t done{};
    bool pending = false;
    for (int frame = 0; frame < frames; ++frame) {
      if (pending) std::unique_ptr<xcb_get_input_focus_reply_t, FreeDeleter>(Reply(done));
      // The changed square copied into the segment, as a client that composes elsewhere must.
      pixels_[0] = static_cast<uint32_t>(frame);
      for (int y = 0; y < side; ++y) {
        const size_t row = static_cast<size_t>(y) * kWidth;
        std::copy_n(pixels_.data() + row, side, shared_ + row);
      }
      xcb_shm_put_image(connection_, window_, gc_, kWidth, kHeight, 0, 0, static_cast<uint16_t>(side),
                        static_cast<uint16_t>(side), 0, 0, depth_, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment_, 0);
      done = xcb_get_input_focus(connection_);  // answered once the put is done
      pending = true;
      xcb_flush(connection_);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (pending) std::unique_ptr<xcb_get_input_focus_reply_t, FreeDeleter>(Reply(done));
    const std::chrono::duration<double> took = Clock::now() - start;
    return frames / took.count();
  }

 private:
  xcb_get_input_focus_reply_t* Reply(xcb_get_input_focus_cookie_t cookie) {
    return xcb_get_input_focus_reply(connection_, cookie, nullptr);
  }

  void Put(int x, int y, int width, int height) {
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row) {
      const uint32_t* from = pixels_.data() + static_cast<size_t>(y + row) * kWidth + x;
      std::copy(from, from + width, rows.data() + static_cast<size_t>(row) * width);
    }
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(width),
                  static_cast<uint16_t>(height), static_cast<int16_t>(x), static_cast<int16_t>(y), 0, depth_,
                  static_cast<uint32_t>(rows.size() * sizeof(uint32_t)), reinterpret_cast<const uint8_t*>(rows.data()));
  }

  void WaitForExpose() {
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
      const bool exposed = (event->response_type & 0x7F) == XCB_EXPOSE;
      std::free(event);
      if (exposed) return;
    }
  }

  // Waits for the deadline on the connection, taking whatever events come.
  void WaitUntil(Clock::time_point deadline) {
    while (true) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) std::free(event);
      const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
      if (left <= 0) return;
      pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
      const timespec wait{0, static_cast<long>(left) * 1000};
      ppoll(&fd, 1, &wait, nullptr);
    }
  }

  bool AttachSegment() {
    const int id = shmget(IPC_PRIVATE, pixels_.size() * sizeof(uint32_t), IPC_CREAT | 0600);
    if (id < 0) return false;
    void* memory = shmat(id, nullptr, 0);
    shmctl(id, IPC_RMID, nullptr);  // gone once both sides detach
    if (reinterpret_cast<intptr_t>(memory) == -1) return false;
    shared_ = static_cast<uint32_t*>(memory);
    std::copy(pixels_.begin(), pixels_.end(), shared_);
    segment_ = xcb_generate_id(connection_);
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_shm_attach_checked(connection_, segment_, static_cast<uint32_t>(id), 0));
    if (error == nullptr) return true;
    std::free(error);
    segment_ = 0;
    return false;
  }

  xcb_connection_t* connection_;
  std::vector<uint32_t> pixels_;
  xcb_window_t window_ = 0;
  xcb_gcontext_t gc_ = 0;
  uint8_t depth_ = 24;
  xcb_shm_seg_t segment_ = 0;
  uint32_t* shared_ = nullptr;
};

int Usage() {
  std::fputs("usage: vordex-raw-floor tick PERIOD_MS | burst PIXELS FRAMES\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view mode = argv[1];
  const int value = std::atoi(argv[2]);
  const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
  if (value <= 0 || frames <= 0 || (mode != "tick" && mode != "burst")) return Usage();
  RawFloorWindow window;
  if (!window.Usable()) {
    std::fputs("vordex-raw-floor: cannot open the display\n", stderr);
    return 1;
  }
  if (mode == "tick") window.Ticks(value);
  const int side = std::min(kHeight, static_cast<int>(std::lround(std::sqrt(value))));
  std::printf("frames_per_second %.1f\n", window.Burst(side, frames));
  return 0;
}
