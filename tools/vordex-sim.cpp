// vordex-sim: runs the real game headless on a virtual clock and prints its final state.

#include <QGuiApplication>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/Figure.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage1251.h"
#include "platform/QtTextPainter.h"
#include "replay/GameRecorder.h"
#include "replay/JournalReplayer.h"
#include "tools/FrameFiles.h"
#include "tools/HeadlessHost.h"
#include "tools/JournalReplay.h"
#include "tools/ParseNumber.h"

namespace {

constexpr const char* kUsage = R"(Usage: vordex-sim [OPTION...]

Runs Big Vordex headless on a virtual clock and prints the final state as one
JSON object. Runs from the same options give the same result.

Options
  --seed N          the value the view seeds the random sequence with (default 0)
  --ticks N         run until N timer-1 messages have been delivered (default 4000)
  --period MS       timer 1's period in milliseconds, 1 to 1000 (default 25)
  --keys FILE       key records, one per line: TICK MESSAGE KEYCODE; the record is
                    queued on the key channel just before timer-1 message number TICK
                    (counted from 1); '#' starts a comment
  --dir DIR         working directory, made if missing: save1.vdx and records.dat
  --name TEXT       what the name prompt answers at a game over (UTF-8, at
                    most 14 characters are taken)
  --all-level N     the AllLevel setting (default 1)
  --level-number N  the LevelNumber setting (default 1)
  --client-h N      the view's client height before the first window fit (default 1000)
  --out FILE        write the final cells in the save1.vdx format
  --png FILE        write the last frame presented on the window as PNG
  --frames DIR      write the frames presented on the window as DIR/frame-000001.png, ...
  --every N         with --frames, only every Nth frame (default 1)
  --no-text         draw the frames without fonts
  --record FILE     write a journal of the run (see docs/replay.md)
  --replay FILE     run the game of a journal instead, in --dir or else in a fresh
                    temporary directory; the options of the run come from the journal
  --until N         with --replay, stop after N timer-1 messages
  --help            this text

Numbers are decimal or hexadecimal with 0x. FILE names are taken relative to
the directory vordex-sim was started in. Exit status: 0 done, 1 an output file
could not be written, 2 bad arguments or a journal that cannot be read, 3 a
replay out of step with its journal.
)";

struct UsageError {
  std::string message;
};

struct KeyEvent {
  int64_t tick;
  RemoteKeyMessage record;
};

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
  std::optional<int64_t> until;
  bool text = true;
};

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
constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();

[[nodiscard]] std::string FromStartDirectory(const std::string& path) {
  return path.empty() ? path : std::filesystem::absolute(path).string();
}

[[nodiscard]] std::optional<SimOptions> ParseArguments(int argc, char** argv) {
  SimOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--help" || option == "-h") return std::nullopt;
    if (option == "--no-text") {
      o.text = false;
      continue;
    }
    if (!option.starts_with("--")) throw UsageError{"unexpected argument '" + std::string(option) + "'"};
    if (i + 1 >= argc) throw UsageError{std::string(option) + " needs a value"};
    const std::string_view value = argv[++i];
    if (option == "--seed") {
      o.host.seed = static_cast<uint32_t>(NumberIn(option, value, 0, kUint32Max));
    } else if (option == "--ticks") {
      o.ticks = NumberIn(option, value, 0, 1'000'000'000);
    } else if (option == "--period") {
      o.host.period = static_cast<int>(NumberIn(option, value, 1, 1000));
    } else if (option == "--client-h") {
      o.host.clientHeight = static_cast<int>(NumberIn(option, value, 0, 100'000));
    } else if (option == "--all-level") {
      o.host.allLevel = static_cast<int>(NumberIn(option, value, kInt32Min, kInt32Max));
    } else if (option == "--level-number") {
      o.host.levelNumber = static_cast<int>(NumberIn(option, value, kInt32Min, kInt32Max));
    } else if (option == "--name") {
      o.host.name = Utf8ToCp1251(value);
    } else if (option == "--keys") {
      o.keysFile = FromStartDirectory(std::string(value));
    } else if (option == "--dir") {
      o.dir = value;
    } else if (option == "--out") {
      o.outFile = FromStartDirectory(std::string(value));
    } else if (option == "--png") {
      o.pngFile = FromStartDirectory(std::string(value));
    } else if (option == "--frames") {
      o.framesDir = FromStartDirectory(std::string(value));
    } else if (option == "--every") {
      o.every = static_cast<int>(NumberIn(option, value, 1, 1'000'000));
    } else if (option == "--record") {
      o.recordFile = FromStartDirectory(std::string(value));
    } else if (option == "--replay") {
      o.replayFile = FromStartDirectory(std::string(value));
    } else if (option == "--until") {
      o.until = NumberIn(option, value, 0, 1'000'000'000);
    } else {
      throw UsageError{"unknown option '" + std::string(option) + "'"};
    }
  }
  if (!o.recordFile.empty() && !o.replayFile.empty()) throw UsageError{"--record and --replay do not go together"};
  if (o.until && o.replayFile.empty()) throw UsageError{"--until goes with --replay"};
  return o;
}

[[nodiscard]] uint32_t Word(std::string_view field, const std::string& where) {
  const std::optional<int64_t> value = ParseNumber(field);
  if (!value || *value < 0 || *value > kUint32Max) {
    throw UsageError{where + ": '" + std::string(field) + "' is not a number from 0 to 0xFFFFFFFF"};
  }
  return static_cast<uint32_t>(*value);
}

// Sorted by tick; records of one tick keep the file's order.
[[nodiscard]] std::vector<KeyEvent> ReadKeys(const std::string& file) {
  std::vector<KeyEvent> keys;
  if (file.empty()) return keys;
  std::ifstream in(file);
  if (!in) throw UsageError{"cannot read the key file '" + file + "'"};
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.empty()) continue;
    const std::string where = file + ":" + std::to_string(number);
    if (words.size() != 3) throw UsageError{where + ": want TICK MESSAGE KEYCODE"};
    const uint32_t tick = Word(words[0], where);
    if (tick == 0) throw UsageError{where + ": ticks count from 1"};
    keys.push_back({tick, {Word(words[1], where), Word(words[2], where), 0}});
  }
  std::stable_sort(keys.begin(), keys.end(), [](const KeyEvent& a, const KeyEvent& b) { return a.tick < b.tick; });
  return keys;
}

void EnterDirectory(const std::string& dir) {
  if (dir.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  std::filesystem::current_path(dir, error);
  if (error) throw UsageError{"cannot work in the directory '" + dir + "': " + error.message()};
}

// Timer 2 ticks end before the key channel is read, so queueing a record any
// time after timer-1 message TICK - 1 is the same as just before message TICK.
void Run(HeadlessHost& host, const std::vector<KeyEvent>& keys, int64_t ticks) {
  std::size_t next = 0;
  while (host.Timer1Delivered() < ticks) {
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
  std::printf(
      "{\"TickCount\": %d, \"Score\": %d, \"Lines\": %d, \"Level\": %d, \"PlayTime\": %.3f, "
      "\"FigureX\": %d, \"FigureY\": %d, \"Width\": %d, \"Color\": %u, \"Style\": %d, \"SubStep\": %d, "
      "\"GamesOver\": %d, \"RandState\": %u%s}\n",
      state.TickCount, glass.Score, glass.Lines, glass.Level, glass.PlayTime, state.FigureX, state.FigureY,
      figure.Width, figure.Color, figure.Style, figure.SubStep, host.GetGame().GamesOver(), Random::State(),
      !inStep ? "" : *inStep ? ", \"InStep\": true" : ", \"InStep\": false");
}

[[nodiscard]] bool WriteOutputs(HeadlessHost& host, const SimOptions& options) {
  bool ok = true;
  if (!options.outFile.empty() && !WriteFileAtomically(options.outFile, host.Glass().CellBytes(), false)) {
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
    JournalReplay replay(options.replayFile, options.dir.empty(), options.host);
    bool inStep = true;
    try {
      replay.Run(options.until);
    } catch (const JournalReplayer::OutOfStep& error) {
      report(error);
      inStep = false;
    }
    PrintResult(replay.Host(), inStep);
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
  const std::optional<SimOptions> parsed = ParseArguments(argc, argv);
  if (!parsed) {
    std::cout << kUsage;
    return 0;
  }
  SimOptions options = *parsed;
  const std::vector<KeyEvent> keys = ReadKeys(options.keysFile);
  EnterDirectory(options.dir);

  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  // Without a picture to write, the painter's pixels are left out: its random draws are all the game sees.
  options.host.pixels = !options.pngFile.empty() || !options.framesDir.empty();
  std::unique_ptr<QtTextPainter> text;
  if (options.text && options.host.pixels) {
    text = std::make_unique<QtTextPainter>();
    options.host.text = text.get();
  }
  std::optional<FrameFiles> frames;
  if (!options.framesDir.empty()) {
    frames.emplace(options.framesDir, options.every);
    options.host.presented = [&frames](const Surface& pixels) { frames->Present(pixels); };
  }
  options.host.log = false;
  if (!options.replayFile.empty()) return Replay(options, frames);

  std::unique_ptr<GameRecorder> recorder;
  if (!options.recordFile.empty()) {
    std::string error;
    recorder = GameRecorder::Create(options.recordFile, error);
    if (!recorder) {
      std::cerr << "vordex-sim: cannot write the journal '" << options.recordFile << "': " << error << "\n";
      return 1;
    }
    options.host.layer = recorder.get();
  }
  HeadlessHost host(options.host);
  Run(host, keys, options.ticks);
  PrintResult(host);
  return WriteOutputs(host, options) && !(frames && frames->Failed()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Simulate(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "vordex-sim: " << error.message << "\n\n" << kUsage;
    return 2;
  }
}
