#include "platform/SoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <ostream>
#include <string>
#include <thread>

#include "testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

// SDL's disk driver writes what is played to a file, paced like a real device.
class SoundPlayerTest : public testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    fs::remove(output_);
  }

  // Waits until the disk device has written at least bytes, up to two seconds.
  [[nodiscard]] bool OutputReaches(std::uintmax_t bytes) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      std::error_code error;
      if (fs::file_size(output_, error) >= bytes && !error) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  [[nodiscard]] bool OutputHasSound() const {
    std::ifstream in(output_, std::ios::binary);
    char byte = 0;
    while (in.get(byte)) {
      if (byte != 0) return true;
    }
    return false;
  }

  // The device plays silence from its opening until it is started, so a busy
  // machine may write a whole buffer of it first: wait for the sound itself.
  [[nodiscard]] bool SoundArrives() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < deadline) {
      if (OutputHasSound()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  TempDirectory dir_{"vordex-sound"};
  const fs::path output_ = fs::current_path() / "played.raw";
};

TEST_F(SoundPlayerTest, PlaysTheShippedWaveFile) {
  PlaySoundAsync(VORDEX_WAVE_FILE);
  EXPECT_TRUE(SoundArrives());
}

TEST_F(SoundPlayerTest, MissingOrBrokenFilesAreSilentAndLeaveThePlayerWorking) {
  {
    // A RIFF header whose chunk runs past the end of the file, then garbage.
    constexpr char kBroken[] = "RIFF\x10\x00\x00\x00WAVEfmt garbage";
    std::ofstream broken("broken.wav", std::ios::binary);
    broken.write(kBroken, sizeof kBroken - 1);
  }
  PlaySoundAsync("no-such-file.wav");
  PlaySoundAsync("broken.wav");
  PlaySoundAsync(nullptr);
  EXPECT_FALSE(fs::exists(output_));  // no device was even opened

  PlaySoundAsync(VORDEX_WAVE_FILE);
  EXPECT_TRUE(OutputReaches(8192));
}

struct NoDevice {
  const char* label;
  const char* driver;
};

void PrintTo(const NoDevice& c, std::ostream* out) { *out << c.label; }

class SoundPlayerWithoutDevice : public testing::TestWithParam<NoDevice> {};

// Without a device a play comes back without waiting for one, throws nothing
// and writes nothing, and so does the next one; one line on standard error
// says so, and nothing of the audio library's own.
TEST_P(SoundPlayerWithoutDevice, PlaysNothingAndSaysSoOnce) {
  const TempDirectory dir("vordex-sound");
  const fs::path output = fs::current_path() / "played.raw";
  fs::remove(output);
  setenv("SDL_AUDIODRIVER", GetParam().driver, 1);
  setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  // ALSA's name of a device no machine has, so a machine with a sound card has no device either.
  setenv("AUDIODEV", "vordex-no-such-device", 1);
  // A hang guard, not a measure of speed: a play that blocks never comes back.
  // The plays stay on this thread, as the game makes them.
  std::promise<void> played;
  std::thread guard([done = played.get_future()] {
    if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready) return;
    std::fputs("a play without a device is blocked\n", stderr);
    std::_Exit(1);
  });
  testing::internal::CaptureStderr();
  EXPECT_NO_THROW({
    PlaySoundAsync(VORDEX_WAVE_FILE);
    PlaySoundAsync(VORDEX_WAVE_FILE);
  });
  const std::string said = testing::internal::GetCapturedStderr();
  played.set_value();
  guard.join();
  EXPECT_FALSE(fs::exists(output)) << "nothing was played anywhere";
  EXPECT_TRUE(said.starts_with("vordex: no sound (")) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

INSTANTIATE_TEST_SUITE_P(Drivers, SoundPlayerWithoutDevice,
                         testing::Values(NoDevice{"NoSuchDriver", "no-such-driver"},
                                         NoDevice{"AlsaWithoutItsDevice", "alsa"}),
                         [](const testing::TestParamInfo<NoDevice>& param) { return std::string(param.param.label); });

}  // namespace
