// Every test of the shell runs in a process of its own (gtest_discover_tests)
// with its own working directory, config home and key-channel names, set up
// here before Qt reads any of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/TempDirectory.h"

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const TempDirectory root("vordex-app-test");
  fs::create_directories(root.Path() / "work");
  fs::create_directories(root.Path() / "config");
  fs::current_path(root.Path() / "work");
  setenv("XDG_CONFIG_HOME", (root.Path() / "config").c_str(), 1);
  setenv("VORDEX_CHANNEL_BASE", ("vordex-app-test-" + std::to_string(getpid()) + "-").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
