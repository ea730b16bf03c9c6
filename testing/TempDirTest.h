#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "testing/TempDirectory.h"

// A fresh temporary directory per test, made the current directory for the
// readers that work on bare file names; removed, with the old directory put
// back, when the test ends (even after a test made it read-only).
class TempDirTest : public testing::Test {
 protected:
  void SetUp() override { dir_.emplace("vordex-hardening"); }
  void TearDown() override { dir_.reset(); }
  [[nodiscard]] const std::filesystem::path& Dir() const { return dir_->Path(); }

 private:
  std::optional<TempDirectory> dir_;
};
