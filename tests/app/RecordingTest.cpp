// Where the game's journal comes from: --record FILE, or a new one in
// VORDEX_RECORD's directory for every run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "app/Recording.h"
#include "replay/GameRecorder.h"

namespace {

namespace fs = std::filesystem;

// What is left of one StartRecording call once its recorder is gone.
struct Started {
  int status;
  bool recording;
};

// The recorder is a local, so it is destroyed on return, after the null check has been taken into
// the result. Callers therefore look at the files when the recorder no longer exists.
Started Start(const std::string& file) {
  std::unique_ptr<GameRecorder> recorder;
  const int status = StartRecording(file, recorder);
  return {status, recorder != nullptr};
}

TEST(Recording, TheOptionsFileIsTheJournal) {
  unsetenv("VORDEX_RECORD");
  const struct {
    const char* file;
    int status;
    bool recording;
  } cases[] = {
      {"a.vdj", 0, true},
      {"", 0, false},
      {"no/such/dir/c.vdj", 1, false},
  };
  // An empty name reaches no file, and fs::exists("") is false, so one column serves both the
  // recorder and the file.
  for (const auto& c : cases) {
    const Started started = Start(c.file);
    EXPECT_EQ(started.status, c.status) << c.file;
    EXPECT_EQ(started.recording, c.recording) << c.file;
    EXPECT_EQ(fs::exists(c.file), c.recording) << c.file;
  }
}

TEST(Recording, TheVariableStartsANewJournalForEveryRun) {
  setenv("VORDEX_RECORD", "journals/of/games", 1);
  for (int run = 0; run < 3; ++run) {
    const Started started = Start("");
    EXPECT_EQ(started.status, 0);
    EXPECT_TRUE(started.recording);
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("journals/of/games")) names.insert(entry.path().filename());
  ASSERT_EQ(names.size(), 3u) << "none replaced another";
  EXPECT_TRUE(names.begin()->starts_with("vordex-") && names.begin()->ends_with(".vdj")) << *names.begin();

  EXPECT_TRUE(Start("chosen.vdj").recording) << "the option goes first";
  EXPECT_TRUE(fs::exists("chosen.vdj"));

  // A regular file stands where a directory is needed, so "a-file/below" cannot be created. Unlike
  // the bad path given as an option above, which ends with status 1, this failure only costs the
  // journal: status 0 and a message on standard error.
  std::ofstream("a-file") << "";
  setenv("VORDEX_RECORD", "a-file/below", 1);
  testing::internal::CaptureStderr();
  const Started refused = Start("");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("playing without one"), std::string::npos);
  EXPECT_EQ(refused.status, 0) << "the game is played anyway";
  EXPECT_FALSE(refused.recording);
  unsetenv("VORDEX_RECORD");
}

}  // namespace
