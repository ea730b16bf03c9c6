#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "replay/GameLayer.h"
#include "replay/JournalLine.h"
#include "replay/JournalWriter.h"

// Records a game into a journal (docs/replay.md): a layer that hands
// everything on unchanged and writes a line for every call into the rules,
// every answer the rules get, and every event of the host that shapes what
// they are asked next. Nothing in the rules knows of it.
//
// The header's lines come first: the format line and the two files as this
// recorder was made, then (from Seeded and Started) the seed, the settings,
// the period, the client height and the player. A line written before the
// header is whole (the glass's first picture) waits for it.
class GameRecorder final : public GameLayer {
 public:
  // The recorder of a journal made at path, or none and why.
  struct Created {
    std::unique_ptr<GameRecorder> recorder;
    std::string error;  // without a recorder: why the journal could not be made
  };
  // Starts a journal at path with the bytes of "save1.vdx" and "records.dat"
  // in the current directory as they are now.
  [[nodiscard]] static Created Create(const std::string& path, JournalWriter::Mode mode = JournalWriter::Mode::Replace);
  ~GameRecorder() override;
  GameRecorder(const GameRecorder&) = delete;
  GameRecorder& operator=(const GameRecorder&) = delete;

  GameHost& WrapHost(GameHost& host) override;
  GameInput& WrapInput(GameInput& game) override;
  PictureSource& WrapPictures(PictureSource& pictures) override;
  PlayerPrompts& WrapPrompts(PlayerPrompts& prompts) override;
  void Paint(const std::function<void()>& paint) override;

  void Seeded(uint32_t seed) override;
  void Started(const GameStart& start) override;
  void SettingsShown() override;
  void PeriodChanged(int milliseconds) override;
  void Fitted() override;
  void Command(std::string_view name) override;
  void Closing() override;
  void Ended(const Game& game, const CGlass& glass) override;

 private:
  class Host;
  class Input;
  class Pictures;
  class Prompts;

  explicit GameRecorder(std::unique_ptr<JournalWriter> writer);
  void Write(const JournalLine& line);
  void Write(LineKind kind, std::initializer_list<int64_t> numbers = {});
  // A settings line when the two values the rules read differ from the last written.
  void NoteSettings();

  std::unique_ptr<JournalWriter> writer_;
  std::unique_ptr<Host> host_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Pictures> pictures_;
  std::unique_ptr<Prompts> prompts_;
  uint32_t seed_ = 0;
  bool started_ = false;
  std::vector<std::string> held_;   // body lines from before the header was whole
  std::pair<int, int> settings_{};  // AllLevel, LevelNumber as last written
  int repaints_ = 0;                // repaints the rules asked for that are still running
  int paintsInRepaint_ = 0;
};
