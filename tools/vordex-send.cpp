// vordex-send: sends key events to the key channel of a running game.

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "game/RemoteKeyMessage.h"
#include "platform/MessageChannel.h"
#include "platform/OptionParser.h"
#include "platform/ParseNumber.h"
#include "platform/Utf8Arguments.h"
#include "remote/KeyChannel.h"
#include "remote/KeyRecordCodec.h"
#include "tools/ChannelHelp.h"

namespace {

// The help is in two parts because ChannelHelp's text, which depends on the system, goes between
// them. The defaults given here repeat those in Options and must change with them.
constexpr const char* kUsage = R"(Usage: vordex-send [--player 1|2] [--delay MS] [--timeout MS] [EVENT...]

Sends key events to the running Big Vordex game of that player (default 1).
Without EVENTs on the command line, events are read one per line from
standard input (blank lines are skipped) and sent as they come.

EVENT is one of
  down:KEY                 the key goes down (a held side or down key keeps acting)
  up:KEY                   the key goes up
  press:KEY                down, then up
  raw:MESSAGE,KEYCODE,DATA one message of three 32-bit words as given
KEY is a name (left, right, up, down, pause, p) or a virtual-key code;
numbers are decimal or hexadecimal with 0x.
Any whole message resumes a paused game, e.g. raw:0,0,0.

Options
  --player N    1 or 2: the channel of the first or second running game
  --delay MS    wait MS milliseconds between events (default 0); the down
                and up of one press are never held apart
  --timeout MS  how long to wait while the game's queue is full before giving
                up with an error (default 5000); no event is ever dropped
  -h, --help    this text
  --version     the version
Options take their value as --player 2 or --player=2.

)";

constexpr const char* kUsageEnd = R"(
Exit status: 0 all sent, 1 no game or the queue stayed full, 2 bad arguments.
)";

struct KeyName {
  std::string_view name;
  uint32_t code;
};

// The names must be lower case, because ParseKey lowers its input before comparing; one with a
// capital would never match.
constexpr std::array<KeyName, 6> kKeyNames{{
    {"left", VirtualKey::Left},
    {"right", VirtualKey::Right},
    {"up", VirtualKey::Up},
    {"down", VirtualKey::Down},
    {"pause", VirtualKey::Pause},
    {"p", VirtualKey::P},
}};

// What the command line asks for; an empty events list makes SendAll read standard input instead.
// Sender keeps a reference to this, so it must outlive the sending.
struct Options {
  int player = 1;
  int delayMs = 0;
  int timeoutMs = 5000;
  std::vector<std::string> events;
};

// A 32-bit word: negative or larger numbers are refused.
[[nodiscard]] std::optional<uint32_t> ParseWord(std::string_view text) {
  const std::optional<int64_t> value = ParseNumber(text);
  // The range is checked in 64 bits before the value is narrowed, so 4294967296 is refused instead
  // of wrapping to 0, while 4294967295 passes.
  if (!value || *value < 0 || *value > int64_t{UINT32_MAX}) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

// Looks the text up among the names without regard to case and falls back to a number, so LEFT and
// left give the same code.
[[nodiscard]] std::optional<uint32_t> ParseKey(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const KeyName& key : kKeyNames) {
    if (key.name == lower) return key.code;
  }
  return ParseWord(text);
}

// The messages of one event, or nullopt when it does not parse.
[[nodiscard]] std::optional<std::vector<RemoteKeyMessage>> ParseEvent(std::string_view event) {
  const std::size_t colon = event.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = event.substr(0, colon);
  const std::string_view argument = event.substr(colon + 1);
  if (kind == "raw") {
    std::array<uint32_t, 3> words{};
    std::string_view rest = argument;
    for (std::size_t i = 0; i < words.size(); ++i) {
      // The first two words must end at a comma; the last takes all that is left. For raw:1,2,3
      // rest goes from 1,2,3 to 2,3 to 3; raw:1,2 is refused at the second word, where no comma
      // remains.
      const std::size_t comma = i + 1 < words.size() ? rest.find(',') : rest.size();
      if (comma == std::string_view::npos) return std::nullopt;
      const std::optional<uint32_t> word = ParseWord(rest.substr(0, comma));
      if (!word) return std::nullopt;
      words[i] = *word;
      // At the last word comma equals rest.size(), so comma + 1 would lie past the end, which
      // remove_prefix does not allow.
      rest.remove_prefix(std::min(rest.size(), comma + 1));
    }
    return std::vector{RemoteKeyMessage{words[0], words[1], words[2]}};
  }
  // Every kind but raw takes a single key, so it is parsed once here; an unknown kind falls
  // through to the last return.
  const std::optional<uint32_t> key = ParseKey(argument);
  if (!key) return std::nullopt;
  if (kind == "down") return std::vector{RemoteKeyMessage{kWmKeyDown, *key, 0}};
  if (kind == "up") return std::vector{RemoteKeyMessage{kWmKeyUp, *key, 0}};
  if (kind == "press") {
    return std::vector{RemoteKeyMessage{kWmKeyDown, *key, 0}, RemoteKeyMessage{kWmKeyUp, *key, 0}};
  }
  return std::nullopt;
}

// Throws instead of returning nullopt, so that the message can name the option. The limit of one
// hour also keeps the value within int.
[[nodiscard]] int ParseMilliseconds(std::string_view option, std::string_view text) {
  const std::optional<uint32_t> value = ParseWord(text);
  if (!value || *value > 3'600'000) {
    throw UsageError{std::string(option) + " wants milliseconds from 0 to 3600000, not '" + std::string(text) + "'"};
  }
  return static_cast<int>(*value);
}

// The identifiers start at 256, above any single-character option such as -h, so the two cannot
// collide.
enum OptionId : int { kPlayer = 256, kDelay, kTimeout };

constexpr option kOptions[] = {
    {"player", required_argument, nullptr, kPlayer},
    {"delay", required_argument, nullptr, kDelay},
    {"timeout", required_argument, nullptr, kTimeout},
};

// Built before main runs: the three pieces of text must be usable during static initialisation, so
// ChannelHelp may not depend on another file's dynamically initialised objects.
const OptionParser kParser("vordex-send", std::string(kUsage) + ChannelHelp() + kUsageEnd, kOptions);

// nullopt after --help or --version.
[[nodiscard]] std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  std::optional<std::vector<std::string>> events = kParser.Parse(argc, argv, [&](int id, const char* text) {
    const std::string_view value = text != nullptr ? text : "";
    switch (id) {
      case kPlayer:
        if (value != "1" && value != "2") throw UsageError{"--player must be 1 or 2, not '" + std::string(value) + "'"};
        options.player = value[0] - '0';
        break;
      case kDelay:
        options.delayMs = ParseMilliseconds("--delay", value);
        break;
      case kTimeout:
        options.timeoutMs = ParseMilliseconds("--timeout", value);
        break;
    }
  });
  if (!events) return std::nullopt;
  options.events = std::move(*events);
  return options;
}

// Sends events to one player's channel and keeps what lasts between them: the channel's name,
// looked up once, and the count that tells whether a delay is due. A missing name is reported at
// the first message, not at construction.
class Sender {
 public:
  explicit Sender(const Options& options) : options_(options), name_(KeyChannel::NameFor(options.player)) {}

  // Sends the messages of one event in order, after the delay when an event went
  // before; false after printing why it could not. The down and up of a press go
  // back to back, so a delay never holds a pressed key down.
  [[nodiscard]] bool Send(const std::vector<RemoteKeyMessage>& messages, const std::string& event) {
    // The wait comes before an event, not after it, so the first goes out at once and the last
    // adds no idle pause: three events with a delay of 100 wait 200 ms in all.
    if (eventsSent_ > 0 && options_.delayMs > 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(options_.delayMs));
    }
    ++eventsSent_;
    // all_of stops at the first false, so no later message of the event follows one that could not
    // be sent.
    return std::all_of(messages.begin(), messages.end(),
                       [&](const RemoteKeyMessage& message) { return SendOne(message, event); });
  }

 private:
  // Tries one message until it is sent, fails or runs out of time. A full queue is the one result
  // that leads to another try.
  [[nodiscard]] bool SendOne(const RemoteKeyMessage& message, const std::string& event) {
    const auto bytes = EncodeKeyRecord(message);
    if (!name_) {
      std::cerr << "vordex-send: no channel of player " << options_.player << ": " << KeyChannel::NameError() << "\n";
      return false;
    }
    // Each message gets its own deadline, so the two of a press may together wait up to about
    // twice the timeout. The steady clock keeps a change of the system time from moving it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.timeoutMs);
    for (;;) {
      switch (SendMessage(*name_, bytes)) {
        case SendResult::Sent:
          return true;
        case SendResult::NoReceiver:
          std::cerr << "vordex-send: no running game holds the channel of player " << options_.player << " (" << *name_
                    << ")\n";
          return false;
        case SendResult::Failed:
          std::cerr << "vordex-send: cannot send '" << event << "' to player " << options_.player << " (" << *name_
                    << ")\n";
          return false;
        case SendResult::WouldBlock:
          break;
      }
      // Checked after the attempt, so a timeout of 0 still tries once.
      if (std::chrono::steady_clock::now() >= deadline) {
        std::cerr << "vordex-send: the game of player " << options_.player << " took no message for "
                  << options_.timeoutMs << " ms (its queue is full); '" << event
                  << "' and what follows were not sent\n";
        return false;
      }
      // Without this pause the loop would keep a processor busy for as long as the queue is full.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  const Options& options_;
  std::optional<std::string> name_;
  int eventsSent_ = 0;
};

constexpr int kSendFailed = 1;

[[nodiscard]] int ReportBadEvent(const std::string& event) {
  std::cerr << "vordex-send: cannot read the event '" << event
            << "' (want down:KEY, up:KEY, press:KEY or raw:MESSAGE,KEYCODE,DATA; see --help)\n";
  return kUsageStatus;
}

// Strips blanks at both ends, and the carriage return that getline leaves on a CRLF line. For two
// spaces, press:left and a carriage return, first is 2 and the last kept index 11, so 10
// characters remain. A blank line gives an empty string.
[[nodiscard]] std::string Trimmed(const std::string& line) {
  const auto first = line.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// Events on the command line are all read before the first is sent, so a typo
// sends nothing; events on standard input are sent as they come.
[[nodiscard]] int SendAll(const Options& options) {
  Sender sender(options);
  if (!options.events.empty()) {
    std::vector<std::vector<RemoteKeyMessage>> parsed;
    for (const std::string& event : options.events) {
      std::optional<std::vector<RemoteKeyMessage>> messages = ParseEvent(event);
      if (!messages) return ReportBadEvent(event);
      parsed.push_back(std::move(*messages));
    }
    for (std::size_t i = 0; i < parsed.size(); ++i) {
      if (!sender.Send(parsed[i], options.events[i])) return kSendFailed;
    }
    return 0;
  }
  std::string line;
  // A line that does not parse ends the run, but the events before it have already gone out. Input
  // without events returns 0 without trying the channel.
  while (std::getline(std::cin, line)) {
    const std::string event = Trimmed(line);
    if (event.empty()) continue;
    const std::optional<std::vector<RemoteKeyMessage>> messages = ParseEvent(event);
    if (!messages) return ReportBadEvent(event);
    if (!sender.Send(*messages, event)) return kSendFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Utf8Arguments arguments(argc, argv);
  try {
    const std::optional<Options> options = ParseArguments(arguments.Count(), arguments.Values());
    if (!options) return 0;
    return SendAll(*options);
  } catch (const UsageError& error) {
    // Bad options arrive here, thrown from the parser's callback among others; a bad event does
    // not, since ReportBadEvent prints and returns a status itself.
    return kParser.Report(error);
  }
}
