// Where the game's journal comes from: --record FILE, or a new one in
// VORDEX_RECORD's directory for every run.
#include <gtest/gtest.h>

#include <QStringList>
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

struct Started {
  int status;
  bool recording;
  QStringList rest;
};

Started Start(QStringList arguments) {
  std::unique_ptr<GameRecorder> recorder;
  const int status = StartRecording(arguments, recorder);
  return {status, recorder != nullptr, arguments};
}

TEST(Recording, TheOptionNamesTheJournalAndLeavesTheOtherArguments) {
  unsetenv("VORDEX_RECORD");
  const struct {
    QStringList arguments;
    int status;
    bool recording;
    QStringList rest;
    const char* journal;
  } cases[] = {
      {{"--record", "a.vdj", "doc.txt"}, 0, true, {"doc.txt"}, "a.vdj"},
      {{"doc.txt", "--record=b.vdj"}, 0, true, {"doc.txt"}, "b.vdj"},
      {{"doc.txt"}, 0, false, {"doc.txt"}, nullptr},
      {{"--record"}, 2, false, {}, nullptr},
      {{"--record="}, 2, false, {}, nullptr},
      {{"--record", "no/such/dir/c.vdj"}, 1, false, {}, nullptr},
  };
  for (const auto& c : cases) {
    const Started started = Start(c.arguments);
    const std::string shown = c.arguments.join(' ').toStdString();
    EXPECT_EQ(started.status, c.status) << shown;
    EXPECT_EQ(started.recording, c.recording) << shown;
    EXPECT_EQ(started.rest, c.rest) << shown;
    if (c.journal != nullptr) {
      EXPECT_TRUE(fs::exists(c.journal)) << shown;
    }
  }
}

TEST(Recording, TheVariableStartsANewJournalForEveryRun) {
  setenv("VORDEX_RECORD", "journals/of/games", 1);
  for (int run = 0; run < 3; ++run) {
    const Started started = Start({});
    EXPECT_EQ(started.status, 0);
    EXPECT_TRUE(started.recording);
  }
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator("journals/of/games")) names.insert(entry.path().filename());
  ASSERT_EQ(names.size(), 3u) << "none replaced another";
  EXPECT_TRUE(names.begin()->starts_with("vordex-") && names.begin()->ends_with(".vdj")) << *names.begin();

  EXPECT_TRUE(Start({"--record", "chosen.vdj"}).recording) << "the option goes first";
  EXPECT_TRUE(fs::exists("chosen.vdj"));

  std::ofstream("a-file") << "";
  setenv("VORDEX_RECORD", "a-file/below", 1);
  testing::internal::CaptureStderr();
  const Started refused = Start({});
  EXPECT_NE(testing::internal::GetCapturedStderr().find("playing without one"), std::string::npos);
  EXPECT_EQ(refused.status, 0) << "the game is played anyway";
  EXPECT_FALSE(refused.recording);
  unsetenv("VORDEX_RECORD");
}

}  // namespace
