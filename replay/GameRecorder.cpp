/*
 * Stands between a host and its game and turns what crosses into journal lines while passing it
 * on. Four nested wrappers hold the recorder and the real object; they forward each call and tell
 * the recorder what has to be written. A call into the rules is written before it is forwarded, so
 * the lines it causes follow it, while an answer is written once it is known. Until Started has
 * written the header, Write keeps formatted lines in held_; Seeded has to come before Started,
 * which writes the seed kept there.
 */
#include "replay/GameRecorder.h"

#include <span>

#include "game/GameHost.h"
#include "game/GameInput.h"
#include "game/Random.h"
#include "platform/AtomicFile.h"
#include "platform/Surface.h"
#include "records/PlayerPrompts.h"
#include "render/PictureSource.h"
#include "replay/JournalReader.h"

namespace {

// A file of the current directory as the game would read it now: missing where the
// game finds none, and at most as many bytes as it reads.
[[nodiscard]] JournalLine FileLine(const JournalFile& file) {
  JournalLine line = LineOf(LineKind::File);
  line.word = file.name;
  // ReadFileInto fills a buffer of fixed size, so the string is first made maxBytes long and then
  // cut to the bytes read; after a failed read it ends up empty with none set.
  line.bytes.resize(file.maxBytes);
  const FileOutcome got = ReadFileInto(file.name, std::as_writable_bytes(std::span(line.bytes)));
  line.none = !got.Done();
  line.bytes.resize(got.Done() ? got.bytes : 0);
  return line;
}

}  // namespace

// The host's answers, written as the rules get them. Effects without an
// answer (the title, the window surface, the fit) pass unrecorded.
class GameRecorder::Host final : public GameHost {
 public:
  Host(GameRecorder& recorder, GameHost& host) : recorder_(recorder), host_(host) {}

  void Repaint(bool erase) override {
    // A repaint may start within another. The outer count is set aside and put back afterwards, so
    // if the outer one has had one paint and the inner one gets two, the inner line says 2 and the
    // outer goes on counting from 1.
    const int outer = std::exchange(recorder_.paintsInRepaint_, 0);
    ++recorder_.repaints_;
    host_.Repaint(erase);
    --recorder_.repaints_;
    // Written only now, as the count is known only once the host returns; lines written meanwhile
    // stand before this one.
    recorder_.Write(LineKind::Repaint, {erase ? 1 : 0, std::exchange(recorder_.paintsInRepaint_, outer)});
  }
  ScopedWindowSurface AcquireWindowSurface() override { return host_.AcquireWindowSurface(); }
  int ClientHeight() const override {
    const int height = host_.ClientHeight();
    recorder_.Write(LineKind::ClientHeight, {height});
    return height;
  }
  void SetTitle(const std::string& title) override { host_.SetTitle(title); }
  void PlaySound(const char* file) override {
    JournalLine line = LineOf(LineKind::Sound);
    line.word = file;
    recorder_.Write(line);
    host_.PlaySound(file);
  }
  void Sleep(int milliseconds) override {
    recorder_.Write(LineKind::Sleep, {milliseconds});
    host_.Sleep(milliseconds);
  }
  uint32_t TickCount() const override {
    const uint32_t now = host_.TickCount();
    recorder_.Write(LineKind::Clock, {now});
    return now;
  }
  void OfferRecord() override { host_.OfferRecord(); }
  void FitFrameToGlass() override { host_.FitFrameToGlass(); }
  int AllLevel() const override {
    // A changed setting is written before the rules get the value that shows it.
    recorder_.NoteSettings();
    return host_.AllLevel();
  }
  int LevelNumber() const override {
    recorder_.NoteSettings();
    return host_.LevelNumber();
  }
  std::optional<RemoteKeyMessage> ReadKeyRecord() override {
    const std::optional<RemoteKeyMessage> record = host_.ReadKeyRecord();
    JournalLine line =
        record ? LineOf(LineKind::Key, {record->Message, record->KeyCode, record->KeyData}) : LineOf(LineKind::Key);
    // A call that finds no record is written too, as "k -", so that each call has its line.
    line.none = !record;
    recorder_.Write(line);
    return record;
  }
  int PlayerNumber() const override { return host_.PlayerNumber(); }

  // Asks the real host directly: going through AllLevel here would call NoteSettings, which calls
  // this, without end.
  [[nodiscard]] std::pair<int, int> Settings() const { return {host_.AllLevel(), host_.LevelNumber()}; }

 private:
  GameRecorder& recorder_;
  GameHost& host_;
};

class GameRecorder::Input final : public GameInput {
 public:
  Input(GameRecorder& recorder, GameInput& game) : recorder_(recorder), game_(game) {}

  void Tick(int timerId) override {
    recorder_.Write(LineKind::Tick, {timerId});
    game_.Tick(timerId);
    // Every ten seconds a fingerprint of the whole run so far.
    if (timerId == 2) recorder_.Write(LineKind::Check, {Random::State()});
  }
  void KeyDown(uint32_t key) override {
    recorder_.Write(LineKind::KeyDown, {key});
    game_.KeyDown(key);
  }
  void KeyUp(uint32_t key) override {
    recorder_.Write(LineKind::KeyUp, {key});
    game_.KeyUp(key);
  }
  void Char(unsigned character) override {
    recorder_.Write(LineKind::Char, {character});
    game_.Char(character);
  }
  void KillFocus() override {
    recorder_.Write(LineKind::FocusOut);
    game_.KillFocus();
  }

 private:
  GameRecorder& recorder_;
  GameInput& game_;
};

// The picture's own pixels never reach the window (every frame covers the glass
// area), so its size is all a replay needs of it.
class GameRecorder::Pictures final : public PictureSource {
 public:
  Pictures(GameRecorder& recorder, PictureSource& pictures) : recorder_(recorder), pictures_(pictures) {}

  bool Next(Surface& store) override {
    const bool loaded = pictures_.Next(store);
    // The line gives the size that store has after the call, so the call comes first; on failure
    // the size is not printed, only "-".
    JournalLine line = LineOf(LineKind::Picture, {store.Width(), store.Height()});
    line.none = !loaded;
    recorder_.Write(line);
    return loaded;
  }

 private:
  GameRecorder& recorder_;
  PictureSource& pictures_;
};

class GameRecorder::Prompts final : public PlayerPrompts {
 public:
  Prompts(GameRecorder& recorder, PlayerPrompts& prompts) : recorder_(recorder), prompts_(prompts) {}

  std::string AskName() override {
    std::string name = prompts_.AskName();
    JournalLine line = LineOf(LineKind::Name);
    line.bytes = name;
    recorder_.Write(line);
    return name;
  }
  bool AskLeave() override {
    const bool leave = prompts_.AskLeave();
    recorder_.Write(LineKind::Leave, {leave ? 1 : 0});
    return leave;
  }

 private:
  GameRecorder& recorder_;
  PlayerPrompts& prompts_;
};

GameRecorder::Created GameRecorder::Create(const std::string& path, JournalWriter::Mode mode) {
  JournalWriter::Opened opened = JournalWriter::Open(path, mode);
  if (!opened.writer) return {nullptr, std::move(opened.error)};
  return {std::unique_ptr<GameRecorder>(new GameRecorder(std::move(opened.writer))), {}};
}

// Writes straight to writer_, since Write would hold the lines back until Started. The files are
// read here, so the recorder has to be made before the game changes them.
GameRecorder::GameRecorder(std::unique_ptr<JournalWriter> writer) : writer_(std::move(writer)) {
  writer_->Write(FormatLine(LineOf(LineKind::Version, {kJournalVersion})));
  for (const JournalFile& file : kJournalFiles) writer_->Write(FormatLine(FileLine(file)));
}

// Defined here, where the nested classes are complete, as the unique_ptr members need that to
// destroy them.
GameRecorder::~GameRecorder() = default;

// A second call would destroy the wrapper that the first returned; the same goes for the other
// three.
GameHost& GameRecorder::WrapHost(GameHost& host) {
  host_ = std::make_unique<Host>(*this, host);
  return *host_;
}

GameInput& GameRecorder::WrapInput(GameInput& game) {
  input_ = std::make_unique<Input>(*this, game);
  return *input_;
}

PictureSource& GameRecorder::WrapPictures(PictureSource& pictures) {
  pictures_ = std::make_unique<Pictures>(*this, pictures);
  return *pictures_;
}

PlayerPrompts& GameRecorder::WrapPrompts(PlayerPrompts& prompts) {
  prompts_ = std::make_unique<Prompts>(*this, prompts);
  return *prompts_;
}

// A paint within a repaint the rules asked for counts into its line; any
// other is the window system's own.
void GameRecorder::Paint(const std::function<void()>& paint) {
  if (repaints_ > 0) {
    ++paintsInRepaint_;
  } else {
    Write(LineKind::Paint);
  }
  paint();
}

void GameRecorder::Seeded(uint32_t seed) { seed_ = seed; }

// Header first, then held_, in order: started_ is still false during the first loop, so its lines
// bypass Write, which would queue them. settings_ takes the header's values, so NoteSettings
// writes nothing until one of them differs.
void GameRecorder::Started(const GameStart& start) {
  for (const JournalLine& line :
       {LineOf(LineKind::Seed, {seed_}), LineOf(LineKind::Settings, {start.allLevel, start.levelNumber}),
        LineOf(LineKind::Period, {start.period}), LineOf(LineKind::Height, {start.clientHeight}),
        LineOf(LineKind::Player, {start.player})}) {
    writer_->Write(FormatLine(line));
  }
  settings_ = {start.allLevel, start.levelNumber};
  started_ = true;
  for (const std::string& line : held_) writer_->Write(line);
  held_.clear();
}

void GameRecorder::SettingsShown() { NoteSettings(); }

void GameRecorder::PeriodChanged(int milliseconds) { Write(LineKind::Period, {milliseconds}); }

void GameRecorder::Fitted() { Write(LineKind::Fit); }

void GameRecorder::Command(std::string_view name) {
  JournalLine line = LineOf(LineKind::Command);
  line.word = name;
  Write(line);
}

void GameRecorder::Closing() { Write(LineKind::Close); }

void GameRecorder::Ended(const Game& game, const CGlass& glass) {
  Write(EndLine(game, glass));
  writer_->Flush();
}

void GameRecorder::Write(const JournalLine& line) {
  if (started_) {
    writer_->Write(FormatLine(line));
  } else {
    held_.push_back(FormatLine(line));
  }
}

void GameRecorder::Write(LineKind kind, std::initializer_list<int64_t> numbers) { Write(LineOf(kind, numbers)); }

void GameRecorder::NoteSettings() {
  // Before Started there is nothing to compare with, and its header line brings the settings;
  // without a wrapped host there is nobody to ask.
  if (!host_ || !started_) return;
  const std::pair<int, int> now = host_->Settings();
  if (now == settings_) return;
  // After 0 3 was written, a host now at 0 5 gives "settings 0 5" once; further calls compare with
  // the new pair.
  settings_ = now;
  Write(LineKind::Settings, {now.first, now.second});
}
