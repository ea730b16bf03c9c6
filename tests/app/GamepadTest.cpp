// The pads in the shell: a pad plugged in through SDL's virtual joystick
// driver while the application runs, its keys reaching the game through the
// keyboard's way in and its journal.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "app/VordexMFCApp.h"
#include "app/VordexMFCView.h"
#include "game/Game.h"
#include "replay/GameRecorder.h"
#include "testing/ModalScript.h"
#include "testing/VirtualPad.h"

namespace {

constexpr const char* kJournal = "pads.vdj";

// A started application that writes a journal, once it looks for pads.
class GamepadTest : public testing::Test {
 protected:
  void SetUp() override {
    GameRecorder::Created created = GameRecorder::Create(kJournal);
    recorder_ = std::move(created.recorder);
    ASSERT_NE(recorder_, nullptr) << created.error;
    app_ = std::make_unique<CVordexMFCApp>(recorder_.get());
    ModalScript closer;
    ASSERT_TRUE(app_->InitInstance({}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !closer.Titles().isEmpty(); }, 2000));
    ASSERT_TRUE(QTest::qWaitForWindowActive(app_->MainFrame()));
    ASSERT_TRUE(QTest::qWaitFor([] { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }, 2000))
        << "the pads are looked for from the first tick after a frame was shown";
  }

  [[nodiscard]] GameState& State() { return app_->MainFrame()->View()->GetGame().State(); }

  // Ticks enough for the pad's state to reach the game, and some more.
  static void Ticks(int count) { QTest::qWait(count * 25); }

  // The key lines of the complete journal, once the application has ended.
  std::vector<std::string> KeyLines() {
    app_.reset();
    recorder_.reset();
    std::ifstream in(kJournal);
    std::vector<std::string> keys;
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("down ") || line.starts_with("up ")) keys.push_back(line);
    }
    return keys;
  }

  std::unique_ptr<GameRecorder> recorder_;
  std::unique_ptr<CVordexMFCApp> app_;
};

TEST_F(GamepadTest, APadsKeysAreTheKeysTheyStandForHeldWhileHeldAndJournaledAsThem) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return State().LeftHeld; }, 2000));
  Ticks(10);
  EXPECT_TRUE(State().LeftHeld);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !State().LeftHeld; }, 2000));

  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return State().Paused == 1; }, 2000));
  pad.Button(SDL_CONTROLLER_BUTTON_START, false);
  Ticks(4);
  EXPECT_EQ(State().Paused, 1) << "Start's release does not resume";

  pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return State().DropHeld; }, 2000));
  pad.Unplug();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !State().DropHeld; }, 2000)) << "a pad pulled out lets go";

  EXPECT_EQ(KeyLines(),
            (std::vector<std::string>{"down 0x25", "up 0x25", "down 0x50", "up 0x50", "down 0x28", "up 0x28"}));
}

TEST_F(GamepadTest, APadIsNotHeardWhileAnotherWindowIsActive) {
  VirtualPad pad;
  ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_EQ(State().Paused, 1) << "the focus went elsewhere";
  pad.Button(SDL_CONTROLLER_BUTTON_START, true);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  Ticks(6);
  EXPECT_EQ(State().Paused, 1);
  EXPECT_FALSE(State().RightHeld);
  EXPECT_TRUE(KeyLines().empty());
}

}  // namespace
