// vordex-sim: runs the real game headless on a virtual clock and prints its final state.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/Figure.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "headless/HeadlessHost.h"
#include "headless/JournalReplay.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage1251.h"
#include "platform/OptionParser.h"
#include "platform/ParseNumber.h"
#include "platform/TextPainter.h"
#include "platform/Utf8Arguments.h"
#include "platform/Utf8Path.h"
#include "render/PictureSource.h"
#include "replay/GameRecorder.h"
#include "replay/JournalReplayer.h"
#include "tools/FrameFiles.h"
#include "tools/PngFile.h"
#include "tools/SimSystem.h"

namespace {

// The defaults and limits quoted here are typed by hand, so a change to SimOptions or to a range
// in ParseArguments needs the same change here; the 4000 ticks, for example, stand in both places.
constexpr const char* kUsage = R"(Usage: vordex-sim [OPTION...]

Runs Big Vordex headless on a virtual clock and prints the final state as one
JSON object. Runs from the same options give the same result.

Options
  --seed N          the value the view seeds the random sequence with (default 0)
  --ticks N         run until N timer-1 messages have been delivered (default 4000)
  --period MS       timer 1's period in milliseconds, 1 to 1000 (default 25)
  --keys FILE       key records, one per line: TICK MESSAGE KEYCODE; the record is
                    queued on the key channel just before timer-1 message number TICK
                    (counted from 1); '#' starts a comment; - reads standard input
  --dir DIR         working directory, made if missing, where save1.vdx and
                    records.dat are read and written and stay; without it the run
                    works in a fresh temporary directory removed at the end
  --name TEXT       what the name prompt answers at a game over (UTF-8, at
                    most 14 characters are taken)
  --prompt-open MS  how long the name prompt stays open before it answers, in
                    virtual milliseconds; the timer messages that fall due
                    meanwhile are delivered (default 0)
  --all-level N     the AllLevel setting (default 1)
  --level-number N  the LevelNumber setting (default 1)
  --client-h N      the view's client height before the first window fit (default 1000)
  --out FILE        write the final cells in the save1.vdx format
  --png FILE        write the last frame presented on the window as PNG
  --frames DIR      write the new frames presented on the window as DIR/frame-000001.png, ...
  --every N         with --frames, only every Nth frame (default 1)
  --no-text         draw the frames without fonts
  --record FILE     write a journal of the run (see docs/replay.md)
  --replay FILE     run the game of a journal instead; the options of the run
                    come from the journal
  --until N         with --replay, stop after N timer-1 messages
  -h, --help        this text
  --version         the version

Options take their value as --seed 5 or --seed=5. Numbers are decimal or
hexadecimal with 0x. FILE names are taken relative to the directory vordex-sim
was started in. Exit status: 0 done, 1 an output file or the temporary
directory could not be written, 2 bad arguments, an unreadable key file or a
journal that cannot be read, 3 a replay out of step with its journal.
)";

// A run that cannot go on for a reason other than its command line (status 1).
class RunError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pairs a key record with the number, counted from 1, of the timer-1 message it has to be queued
// ahead of.
struct KeyEvent {
  int64_t tick;
  RemoteKeyMessage record;
};

// ParseArguments fills this in, and Simulate adds the pointers and the callback in host before a
// game is built from it. An empty file or directory name means that the option was not given, and
// the code that would use it then skips the work or falls back to its default.
struct SimOptions {
  HeadlessHost::Options host;
  int64_t ticks = 4000;
  std::string keysFile;
  std::string dir;
  std::string outFile;
  std::string pngFile;
  std::string framesDir;
  int every = 1;
  std::string recordFile;
  std::string replayFile;
  // Optional rather than a plain number because 0 is a limit in its own right; no value means that
  // none was asked for.
  std::optional<int64_t> until;
  bool text = true;
};

// Both bounds are allowed values. Text that ParseNumber rejects and numbers out of range end in
// the same UsageError, so callers can narrow the result without losing bits: --period 0 gives
// "--period wants a number from 1 to 1000, not '0'".
[[nodiscard]] int64_t NumberIn(std::string_view option, std::string_view text, int64_t low, int64_t high) {
  const std::optional<int64_t> value = ParseNumber(text);
  if (!value || *value < low || *value > high) {
    throw UsageError{std::string(option) + " wants a number from " + std::to_string(low) + " to " +
                     std::to_string(high) + ", not '" + std::string(text) + "'"};
  }
  return *value;
}

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
// Held in 64 signed bits, so that 4294967295 and negative input are compared as they are, with no
// wrap to unsigned.
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();

constexpr const char* kStandardInput = "-";

// Makes a name absolute while the starting directory is still the current one, because
// WorkDirectory changes it later. Started in /home/a, "x.png" becomes /home/a/x.png. An empty name
// stays empty, since it stands for an option not given.
[[nodiscard]] std::string FromStartDirectory(const std::string& path) {
  return path.empty() ? path : Utf8FromPath(std::filesystem::absolute(PathFromUtf8(path)));
}

enum OptionId : int {
  // Starts above the range of a char, so that no id can equal the letter of a short option, such
  // as the 'h' of -h.
  kSeed = 256,
  kTicks,
  kPeriod,
  kKeys,
  kDir,
  kName,
  kPromptOpen,
  kAllLevel,
  kLevelNumber,
  kClientHeight,
  kOut,
  kPng,
  kNoText,
  kFrames,
  kEvery,
  kRecord,
  kReplay,
  kUntil,
};

// With a null third column getopt_long hands back the id in the fourth, which is the case label in
// ParseArguments. A new option needs an id, an entry here, a case there and a line in kUsage.
constexpr option kOptions[] = {
    {"seed", required_argument, nullptr, kSeed},
    {"ticks", required_argument, nullptr, kTicks},
    {"period", required_argument, nullptr, kPeriod},
    {"keys", required_argument, nullptr, kKeys},
    {"dir", required_argument, nullptr, kDir},
    {"name", required_argument, nullptr, kName},
    {"prompt-open", required_argument, nullptr, kPromptOpen},
    {"all-level", required_argument, nullptr, kAllLevel},
    {"level-number", required_argument, nullptr, kLevelNumber},
    {"client-h", required_argument, nullptr, kClientHeight},
    {"out", required_argument, nullptr, kOut},
    {"png", required_argument, nullptr, kPng},
    {"no-text", no_argument, nullptr, kNoText},
    {"frames", required_argument, nullptr, kFrames},
    {"every", required_argument, nullptr, kEvery},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"until", required_argument, nullptr, kUntil},
};

// Kept at file level because main needs it again to turn a UsageError into the message and the
// exit status.
const OptionParser kParser("vordex-sim", kUsage, kOptions);

// False when the run ends at once, after --help or --version.
[[nodiscard]] bool ParseArguments(int argc, char** argv, SimOptions& o) {
  const std::optional<std::vector<std::string>> operands = kParser.Parse(argc, argv, [&](int id, const char* text) {
    // An option without a value, such as --no-text, can come with a null text, and a string_view
    // must not be built from a null pointer.
    const std::string_view value = text != nullptr ? text : "";
    switch (id) {
      case kSeed:
        o.host.seed = static_cast<uint32_t>(NumberIn("--seed", value, 0, kUint32Max));
        break;
      case kTicks:
        o.ticks = NumberIn("--ticks", value, 0, 1'000'000'000);
        break;
      case kPeriod:
        o.host.period = static_cast<int>(NumberIn("--period", value, 1, 1000));
        break;
      case kClientHeight:
        o.host.clientHeight = static_cast<int>(NumberIn("--client-h", value, 0, 100'000));
        break;
      case kAllLevel:
        o.host.allLevel = static_cast<int>(NumberIn("--all-level", value, kInt32Min, kInt32Max));
        break;
      case kLevelNumber:
        o.host.levelNumber = static_cast<int>(NumberIn("--level-number", value, kInt32Min, kInt32Max));
        break;
      case kName:
        o.host.name = Utf8ToCp1251(value);
        break;
      case kPromptOpen:
        o.host.promptOpen = static_cast<int>(NumberIn("--prompt-open", value, 0, 3'600'000));
        break;
      case kKeys:
        o.keysFile = value;  // read before the run changes its directory
        break;
      case kDir:
        // Left as typed, since WorkDirectory resolves it while the starting directory is still
        // current.
        o.dir = value;
        break;
      case kOut:
        o.outFile = FromStartDirectory(std::string(value));
        break;
      case kPng:
        o.pngFile = FromStartDirectory(std::string(value));
        break;
      case kNoText:
        o.text = false;
        break;
      case kFrames:
        o.framesDir = FromStartDirectory(std::string(value));
        break;
      case kEvery:
        o.every = static_cast<int>(NumberIn("--every", value, 1, 1'000'000));
        break;
      case kRecord:
        o.recordFile = FromStartDirectory(std::string(value));
        break;
      case kReplay:
        o.replayFile = FromStartDirectory(std::string(value));
        break;
      case kUntil:
        o.until = NumberIn("--until", value, 0, 1'000'000'000);
        break;
    }
  });
  if (!operands) return false;
  if (!operands->empty()) throw UsageError{"unexpected argument '" + operands->front() + "'"};
  // Conflicts are looked for only after the last option has been read, so their order on the
  // command line does not matter.
  if (!o.recordFile.empty() && !o.replayFile.empty()) throw UsageError{"--record and --replay do not go together"};
  if (o.until && o.replayFile.empty()) throw UsageError{"--until goes with --replay"};
  return true;
}

// The counterpart of NumberIn for key files: its message names the place instead of the option, as
// in "keys.txt:3: '-1' is not a number from 0 to 0xFFFFFFFF".
[[nodiscard]] uint32_t Word(std::string_view field, const std::string& where) {
  const std::optional<int64_t> value = ParseNumber(field);
  if (!value || *value < 0 || *value > kUint32Max) {
    throw UsageError{where + ": '" + std::string(field) + "' is not a number from 0 to 0xFFFFFFFF"};
  }
  return static_cast<uint32_t>(*value);
}

constexpr std::size_t kLongestKeyLine = 4096;

// Sorted by tick; records of one tick keep the file's order.
[[nodiscard]] std::vector<KeyEvent> ReadKeys(std::istream& in, const std::string& name) {
  std::vector<KeyEvent> keys;
  // One more than the longest line, for the null that getline puts at the end.
  std::array<char, kLongestKeyLine + 1> buffer{};
  // The count goes up for blank and comment lines too, so messages give the line number an editor
  // shows. A last line without a newline is still read, while a line of 4097 characters or more
  // fills the buffer, makes getline fail and ends the loop.
  for (int number = 1; in.getline(buffer.data(), buffer.size()); ++number) {
    std::string line(buffer.data());
    // Without a '#', find gives npos and the whole line is kept. "40 256 37 # turn" leaves the
    // words 40, 256 and 37; splitting on white space also drops the carriage return of a CRLF
    // line.
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.empty()) continue;
    const std::string where = name + ":" + std::to_string(number);
    if (words.size() != 3) throw UsageError{where + ": want TICK MESSAGE KEYCODE"};
    const uint32_t tick = Word(words[0], where);
    if (tick == 0) throw UsageError{where + ": ticks count from 1"};
    keys.push_back({tick, {Word(words[1], where), Word(words[2], where), 0}});
  }
  // The normal end of the input sets eof; a line that filled the buffer stops the loop without it.
  if (!in.eof()) throw UsageError{name + ": a line longer than " + std::to_string(kLongestKeyLine) + " characters"};
  // Run walks the list with an index that never goes back: with ticks 50 and 10 left in that
  // order, the record for 10 would wait behind the one for 50.
  std::stable_sort(keys.begin(), keys.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
  return keys;
}

[[nodiscard]] std::vector<KeyEvent> ReadKeyFile(const std::string& file) {
  if (file.empty()) return {};
  if (file == kStandardInput) return ReadKeys(std::cin, "standard input");
  std::error_code error;
  // On Linux an ifstream can open a directory and fail only at the first read, which ReadKeys
  // would then report as a line that is too long. A missing file gives false here and is caught by
  // the open below.
  if (std::filesystem::is_directory(PathFromUtf8(file), error))
    throw UsageError{"--keys: '" + file + "' is a directory"};
  std::ifstream in{PathFromUtf8(file)};
  if (!in) throw UsageError{"cannot read the key file '" + file + "'"};
  return ReadKeys(in, file);
}

// The directory the run works in, made its current directory: --dir as given
// (made if missing, kept), or a fresh temporary one that goes at the end, so
// that no earlier run's save1.vdx or records.dat changes the result.
class WorkDirectory {
 public:
  // The current directory belongs to the whole process, so relative names opened from here on lead
  // into this one. Failing to make a temporary directory is a RunError (status 1), while a --dir
  // that cannot be entered is a UsageError.
  explicit WorkDirectory(const std::string& dir) {
    std::error_code error;
    if (dir.empty()) {
      std::string why;
      std::optional<std::filesystem::path> made = MakeTemporaryDirectory(why);
      if (!made) throw RunError{why};
      scratch_ = std::move(*made);
    } else {
      std::filesystem::create_directories(PathFromUtf8(dir), error);
    }
    // Sets error afresh, so a directory that create_directories could not make is reported from
    // this call.
    std::filesystem::current_path(dir.empty() ? scratch_ : PathFromUtf8(dir), error);
    if (error) throw UsageError{"cannot work in the directory '" + dir + "': " + error.message()};
  }
  ~WorkDirectory() {
    if (scratch_.empty()) return;
    // The process steps out first because Windows does not remove a directory that is some
    // process's current one. The error_code overloads keep a failure from throwing out of the
    // destructor.
    std::error_code ignored;
    std::filesystem::current_path(scratch_.parent_path(), ignored);
    std::filesystem::remove_all(scratch_, ignored);
  }
  // A copy would remove the same directory a second time, perhaps while the other object still
  // works in it.
  WorkDirectory(const WorkDirectory&) = delete;
  WorkDirectory& operator=(const WorkDirectory&) = delete;

 private:
  // Set only for a temporary directory; when empty, it tells the destructor that the user's
  // directory must stay.
  std::filesystem::path scratch_;
};

// Timer 2 ticks end before the key channel is read, so queueing a record any
// time after timer-1 message TICK - 1 is the same as just before message TICK.
void Run(HeadlessHost& host, const std::vector<KeyEvent>& keys, int64_t ticks) {
  std::size_t next = 0;
  // A call of DeliverNextTimer need not bring a timer-1 message, so the loop asks the host for the
  // count instead of counting its own calls. With 0 ticks nothing is delivered.
  while (host.Timer1Delivered() < ticks) {
    // With 4 messages delivered, the records for tick 5 are queued now. The test is <= and not ==,
    // so that a record whose tick has been passed is still queued and does not block those behind
    // it.
    for (; next < keys.size() && keys[next].tick <= host.Timer1Delivered() + 1; ++next) {
      host.QueueKeyRecord(keys[next].record);
    }
    host.DeliverNextTimer();
  }
}

// A replay adds whether it stayed in step with its journal.
void PrintResult(HeadlessHost& host, std::optional<bool> inStep = std::nullopt) {
  const GameState& state = host.GetGame().State();
  const CGlass& glass = host.Glass();
  const CFigure& figure = host.Figure();
  // The last %s takes the InStep member together with its leading comma, or nothing, so the line
  // is one complete JSON object in both cases.
  std::printf(
      "{\"TickCount\": %d, \"Score\": %d, \"Lines\": %d, \"Level\": %d, \"PlayTime\": %.3f, "
      "\"FigureX\": %d, \"FigureY\": %d, \"Width\": %d, \"Color\": %u, \"Style\": %d, \"SubStep\": %d, "
      "\"GamesOver\": %d, \"RandState\": %u%s}\n",
      state.TickCount, glass.Score, glass.Lines, glass.Level, glass.PlayTime, state.FigureX, state.FigureY,
      figure.Width(), figure.Color, figure.Style, figure.SubStep, host.GetGame().GamesOver(), Random::State(),
      !inStep   ? ""
      : *inStep ? ", \"InStep\": true"
                : ", \"InStep\": false");
}

// A failed output does not stop the next one from being tried; each failure gets its own message,
// and the caller turns false into status 1.
[[nodiscard]] bool WriteOutputs(HeadlessHost& host, const SimOptions& options) {
  bool ok = true;
  if (!options.outFile.empty() && !WriteFileAtomically(options.outFile, host.Glass().CellBytes(), false).Done()) {
    std::cerr << "vordex-sim: cannot write '" << options.outFile << "'\n";
    ok = false;
  }
  if (!options.pngFile.empty() && !SavePng(host.Window().Pixels(), options.pngFile)) {
    std::cerr << "vordex-sim: cannot write '" << options.pngFile << "'\n";
    ok = false;
  }
  return ok;
}

// Status 3 out of step (with the state where the replay stopped, when the game was built), 2 a bad journal.
int Replay(const SimOptions& options, const std::optional<FrameFiles>& frames) {
  const auto report = [&options](const std::exception& error) {
    std::cerr << "vordex-sim: " << options.replayFile << ": " << error.what() << "\n";
  };
  try {
    JournalReplay replay(options.replayFile, options.host);
    bool inStep = true;
    // This inner try covers only the run itself, when the host exists and its state can still be
    // printed and written. An OutOfStep thrown while the JournalReplay is being built goes to the
    // outer handler, which has no state to show.
    try {
      replay.Run(options.until);
    } catch (const JournalReplayer::OutOfStep& error) {
      report(error);
      inStep = false;
    }
    PrintResult(replay.Host(), inStep);
    // An output that could not be written takes precedence: the status is then 1 even if the
    // replay was also out of step.
    if (!WriteOutputs(replay.Host(), options) || (frames && frames->Failed())) return 1;
    return inStep ? 0 : 3;
  } catch (const JournalReplayer::OutOfStep& error) {
    report(error);
    return 3;
  } catch (const std::runtime_error& error) {
    report(error);
    return 2;
  }
}

int Simulate(int argc, char** argv) {
  SimOptions options;
  if (!ParseArguments(argc, argv, options)) return 0;
  // Has to come before WorkDirectory, which would change what a relative name means; a bad key
  // file also ends the run before any directory is made.
  const std::vector<KeyEvent> keys = ReadKeyFile(options.keysFile);
  // Outlives the system's start-up and the host, whose records table is saved last.
  const WorkDirectory work(options.dir);

  // Declared ahead of the text painter and the host so that it is destroyed after them; on Windows
  // it holds COM open for the run.
  const SimSystem system(argv);
  // Without a picture to write, the painter's pixels are left out: its random draws are all the game sees.
  options.host.pixels = !options.pngFile.empty() || !options.framesDir.empty();
  options.host.pictures = &PictureSource::Shared();
  std::unique_ptr<TextPainter> text;
  // Fonts matter only when pixels are drawn. The host gets a bare pointer, so text keeps the
  // ownership and has to outlive it.
  if (options.text && options.host.pixels) {
    text = system.MakeTextPainter();
    options.host.text = text.get();
  }
  std::optional<FrameFiles> frames;
  if (!options.framesDir.empty()) {
    frames.emplace(options.framesDir, options.every);
    // The callback holds a reference to the local frames, which therefore has to be filled before
    // the first frame and live longer than the host.
    options.host.presented = [&frames](const Surface& pixels) { frames->Present(pixels); };
  }
  options.host.log = false;
  // The replay builds its own host from options.host, so the pictures, text and frame callback set
  // above apply to it as well.
  if (!options.replayFile.empty()) return Replay(options, frames);

  std::unique_ptr<GameRecorder> recorder;
  if (!options.recordFile.empty()) {
    // Made before the host, so that a journal that cannot be created ends the run before a game
    // has started.
    GameRecorder::Created created = GameRecorder::Create(options.recordFile);
    if (!created.recorder) {
      std::cerr << "vordex-sim: cannot write the journal '" << options.recordFile << "': " << created.error << "\n";
      return 1;
    }
    recorder = std::move(created.recorder);
    options.host.layer = recorder.get();
  }
  // Built last and so destroyed first, while the recorder, the frames, the painter and the working
  // directory it may still use are all there.
  HeadlessHost host(options.host);
  Run(host, keys, options.ticks);
  PrintResult(host);
  return WriteOutputs(host, options) && !(frames && frames->Failed()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // On Windows this turns off newline translation, so the JSON line ends in a bare line feed there
  // too; it has to come before anything is read or printed.
  UseBinaryStandardStreams();
  Utf8Arguments arguments(argc, argv);
  try {
    // Because both error types are caught here, the stack unwinds through Simulate and a temporary
    // WorkDirectory is removed on failure as well.
    return Simulate(arguments.Count(), arguments.Values());
  } catch (const UsageError& error) {
    return kParser.Report(error);
  } catch (const RunError& error) {
    std::cerr << "vordex-sim: " << error.what() << "\n";
    return 1;
  }
}
