// Every test of the shell runs in a process of its own (gtest_discover_tests)
// with its own working directory, config home and key-channel names, set up
// here before Qt reads any of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("vordex-app-test-" + std::to_string(getpid()));
  fs::create_directories(root / "work");
  fs::create_directories(root / "config");
  fs::current_path(root / "work");
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("VORDEX_CHANNEL_BASE", ("vordex-app-test-" + std::to_string(getpid()) + "-").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  fs::current_path(fs::temp_directory_path());
  std::error_code ignored;
  fs::remove_all(root, ignored);
  return result;
}
