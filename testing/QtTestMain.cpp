// The one main of the test programs that need a Qt application (widgets,
// fonts, pictures). Every test runs in a process of its own
// (gtest_discover_tests) with its own working directory, config home and
// key-channel names, set up here before Qt reads any of them; Qt runs on the
// offscreen platform and SDL on its dummy audio driver unless told otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/TempDirectory.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const TempDirectory root("vordex-qt-test");
  fs::create_directories(root.Path() / "work");
  fs::create_directories(root.Path() / "config");
  fs::current_path(root.Path() / "work");
  setenv("XDG_CONFIG_HOME", (root.Path() / "config").c_str(), 1);
  setenv("VORDEX_CHANNEL_BASE", ("vordex-qt-test-" + std::to_string(getpid()) + "-").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
