/*
 * Starts Qt for a run and makes its temporary directory. The platform is chosen before the
 * application is built, because Qt reads the variable then; a value the user has set is kept.
 */
#include "tools/SimSystem.h"

#include <QGuiApplication>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/QtTextPainter.h"

struct SimSystem::Impl {
  // QGuiApplication keeps a reference to argc, so it must be declared before the application and
  // live as long; at 1, Qt sees none of the simulator's options.
  int argc = 1;
  QGuiApplication application;

  explicit Impl(char** argv) : application(argc, argv) {}
};

SimSystem::SimSystem(char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  impl_ = std::make_unique<Impl>(argv);
}

SimSystem::~SimSystem() = default;

std::unique_ptr<TextPainter> SimSystem::MakeTextPainter() const { return std::make_unique<QtTextPainter>(); }

void UseBinaryStandardStreams() {}

std::optional<std::filesystem::path> MakeTemporaryDirectory(std::string& error) {
  std::error_code failure;
  // mkdtemp writes the unique ending over the X's in pattern itself.
  std::string pattern = (std::filesystem::temp_directory_path(failure) / "vordex-sim-XXXXXX").string();
  if (failure || ::mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary directory '" + pattern + "': " + std::strerror(errno);
    return std::nullopt;
  }
  return std::filesystem::absolute(pattern);
}
