// The floor of the game window's figures: a bare Qt window of the glass's size
// that composes nothing and paints only what changed, as cheaply as Qt lets a
// widget do it. measure.py runs it under the same Xvfb as the game.
//
//   vordex-floor-window tick PERIOD_MS
//       every PERIOD_MS (a precise timer) 160 pixels change (a 40 x 4 strip
//       moving down a row) and are repainted, until killed;
//   vordex-floor-window burst PIXELS FRAMES
//       FRAMES frames of a 1 ms sleep and a repaint of one square of about
//       PIXELS pixels; prints "frames_per_second N" and ends;
//   vordex-floor-window start 1
//       prints "first_frame_ns N" (CLOCK_REALTIME) after its first paint on
//       the shown window and ends.
#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 500;

class FloorWindow final : public QWidget {
 public:
  FloorWindow() : image_(kWidth, kHeight, QImage::Format_RGB32) {
    image_.fill(0x936D64);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setWindowFlags(Qt::FramelessWindowHint);
    resize(kWidth, kHeight);
  }

  void StartTicks(int period) { startTimer(period, Qt::PreciseTimer); }
  // The first paint on the shown window prints its time and quits.
  void ReportFirstFrame() { reportsStart_ = true; }

  // Frames of a 1 ms sleep and a repaint of rect, which changes every frame.
  double Burst(QRect rect, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < frames; ++frame) {
      image_.setPixel(rect.topLeft(), static_cast<uint>(frame));
      repaint(rect);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return frames / took.count();
  }

 protected:
  void timerEvent(QTimerEvent*) override {
    const QRect strip(380, 60 + step_ % 400, 40, 4);
    image_.setPixel(strip.topLeft(), static_cast<uint>(step_));
    ++step_;
    repaint(strip);
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const QRect& rect : event->region()) painter.drawImage(rect.topLeft(), image_, rect);
    if (reportsStart_ && isVisible()) {
      reportsStart_ = false;
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      std::printf("first_frame_ns %lld\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
      std::fflush(stdout);
      QTimer::singleShot(0, [] { QApplication::quit(); });
    }
  }

 private:
  QImage image_;
  int step_ = 0;
  bool reportsStart_ = false;
};

int Usage() {
  std::fputs("usage: vordex-floor-window tick PERIOD_MS | burst PIXELS FRAMES | start 1\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string_view mode = argv[1];
  const int value = std::atoi(argv[2]);
  const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
  if (value <= 0 || frames <= 0 || (mode != "tick" && mode != "burst" && mode != "start")) return Usage();
  QApplication application(argc, argv);
  FloorWindow window;
  if (mode == "start") window.ReportFirstFrame();
  window.move(0, 0);
  window.show();
  if (mode == "start") return QApplication::exec();
  if (mode == "tick") {
    window.StartTicks(value);
    return QApplication::exec();
  }
  const int side = std::min(kHeight, static_cast<int>(std::lround(std::sqrt(value))));
  QTimer::singleShot(500, [&] {
    std::printf("frames_per_second %.1f\n", window.Burst(QRect(0, 0, side, side), frames));
    std::fflush(stdout);
    QApplication::quit();
  });
  return QApplication::exec();
}
