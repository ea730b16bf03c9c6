/*
 * Converts journal lines between text and JournalLine, both ways driven by one table. Each kSyntax
 * row gives a keyword and one letter per field; FormatLine walks the letters to print, and
 * ParseLine finds the row by keyword, checks the field count and hands each token to ParseField,
 * which checks its range or form. Integers fill the numbers array in order, while words, bytes and
 * the playing time have members of their own. Text that does not fit ends in a JournalError that
 * carries the line number.
 */
#include "replay/JournalLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "game/Game.h"
#include "game/Glass.h"
#include "game/Random.h"
#include "platform/CodePage1251.h"
#include "platform/ParseNumber.h"
#include "platform/PictureLoader.h"
#include "replay/Base64.h"

namespace {

// The fields of a line, one letter each:
//   u a 32-bit number from 0, written in decimal     h the same, written in hex
//   i a signed 32-bit number                         c a byte 0 to 255, in hex
//   f 0 or 1                                         n a count of paints, 0 to 9
//   t a timer id, 1 or 2                             p a player number, 0 to 2
//   z a picture's side, 1 to 8192 pixels            d the playing time in seconds
//   w a word (a file, a sound, a command)            x a file's bytes in base64, or -
//   m a timer period in ms, 1 to 2^31 - 1             s a name (see EscapeName)
struct Syntax {
  LineKind kind;
  const char* keyword;
  // One letter per token after the keyword, so its length is also the number of tokens ParseLine
  // demands.
  const char* fields;
  bool orNone;  // "-" alone may stand for all the fields
  const char* usage;
  const char* what;
};

// In the order of LineKind.
constexpr Syntax kSyntax[] = {
    {LineKind::Version, kJournalMagic, "u", false, "VERSION", "the format line"},
    {LineKind::File, "file", "wx", false, "NAME BASE64|-", "a file's bytes"},
    {LineKind::Seed, "seed", "u", false, "SEED", "the seed"},
    {LineKind::Settings, "settings", "ii", false, "ALLLEVEL LEVELNUMBER", "the settings"},
    {LineKind::Period, "period", "m", false, "MS", "timer 1's period"},
    {LineKind::Height, "height", "i", false, "PIXELS", "the client height at the start"},
    {LineKind::Player, "player", "p", false, "NUMBER", "the player number"},
    {LineKind::Tick, "t", "t", false, "ID", "a timer message"},
    {LineKind::KeyDown, "down", "h", false, "KEYCODE", "a key-down"},
    {LineKind::KeyUp, "up", "h", false, "KEYCODE", "a key-up"},
    {LineKind::Char, "char", "c", false, "CODE", "a typed character"},
    {LineKind::FocusOut, "focus-out", "", false, "", "the loss of the focus"},
    {LineKind::Paint, "p", "", false, "", "a paint of the window system"},
    {LineKind::Fit, "fit", "", false, "", "a fit of the window by the left button"},
    {LineKind::Command, "command", "w", false, "NAME", "a document command"},
    {LineKind::Close, "close", "", false, "", "a close request"},
    {LineKind::Check, "check", "u", false, "RANDSTATE", "the random state after a timer-2 message"},
    {LineKind::End, "end", "iiiidiiu", false, "TICKCOUNT SCORE LINES LEVEL PLAYTIME FIGUREX FIGUREY RANDSTATE",
     "the end of the game"},
    {LineKind::Key, "k", "hhh", true, "MESSAGE KEYCODE DATA|-", "a key record"},
    {LineKind::ClientHeight, "h", "i", false, "PIXELS", "the client height"},
    {LineKind::Repaint, "r", "fn", false, "ERASE PAINTS", "a repaint"},
    {LineKind::Clock, "clock", "u", false, "MS", "the tick count"},
    {LineKind::Sleep, "sleep", "i", false, "MS", "a sleep"},
    {LineKind::Sound, "sound", "w", false, "FILE", "a sound"},
    {LineKind::Picture, "picture", "zz", true, "WIDTH HEIGHT|-", "a background picture"},
    {LineKind::Name, "name", "s", false, "NAME", "the name the player typed"},
    {LineKind::Leave, "leave", "f", false, "OK", "the answer to the close question"},
};

// Uses the kind's value as the row's index, which is why the table must keep the order of
// LineKind.
constexpr const Syntax& SyntaxOf(LineKind kind) { return kSyntax[static_cast<std::size_t>(kind)]; }

// Stops the build when a row stands at another index than its kind's value; SyntaxOf would then
// describe the wrong kind.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kSyntax); ++i) {
    if (static_cast<std::size_t>(kSyntax[i].kind) != i) return false;
  }
  return true;
}());

struct Range {
  int64_t low, high;
};

// The accepted values of an integer field, both ends included; none marks the letters d, w, x and
// s, which ParseField treats on their own.
[[nodiscard]] std::optional<Range> RangeOf(char field) {
  constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
  constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();
  constexpr int64_t kUint32Max = std::numeric_limits<uint32_t>::max();
  switch (field) {
    case 'u':
    case 'h':
      return Range{0, kUint32Max};
    case 'i':
      return Range{kInt32Min, kInt32Max};
    case 'm':
      return Range{1, kInt32Max};
    case 'c':
      return Range{0, 255};
    case 'f':
      return Range{0, 1};
    case 'n':
      return Range{0, 9};
    case 't':
      return Range{1, 2};
    case 'p':
      return Range{0, 2};
    case 'z':
      return Range{1, kMaxPictureSide};
    default:
      return std::nullopt;
  }
}

// Splits at runs of spaces and tabs, so blanks at either end or doubled give no empty token. The
// views point into text, which has to outlive them.
[[nodiscard]] std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    tokens.push_back(text.substr(start, end - start));
    at = end;
  }
  return tokens;
}

// For too few or too many fields of a tick this says "a timer message is 't ID'"; a kind without
// fields shows its keyword alone.
[[noreturn]] void Fail(int lineNumber, const Syntax& syntax) {
  std::string usage = syntax.keyword;
  if (*syntax.usage != '\0') usage += std::string(" ") + syntax.usage;
  throw JournalError(lineNumber, std::string(syntax.what) + " is '" + usage + "'");
}

// number is the next free place in line.numbers and moves on only for integer fields. In an end
// line the time is the fifth field but takes no place, so FIGUREX, the sixth, lands in numbers[4].
void ParseField(char field, std::string_view token, JournalLine& line, std::size_t& number, int lineNumber,
                const Syntax& syntax) {
  if (const std::optional<Range> range = RangeOf(field)) {
    const std::optional<int64_t> value = ParseNumber(token);
    if (!value || *value < range->low || *value > range->high) {
      throw JournalError(lineNumber, "'" + Printable(token, 40) + "' is not a number from " +
                                         std::to_string(range->low) + " to " + std::to_string(range->high) + " (" +
                                         syntax.keyword + " " + syntax.usage + ")");
    }
    line.numbers[number++] = *value;
    return;
  }
  switch (field) {
    case 'd': {
      double value = 0.0;
      const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
      // from_chars may stop early or accept "inf" and "nan", so the whole token must be used up
      // and the value finite.
      if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) Fail(lineNumber, syntax);
      line.playTime = value;
      return;
    }
    case 'w':
      line.word = token;
      return;
    case 'x': {
      // Base64 text cannot be "-", so the mark for an absent file is unambiguous.
      if (token == "-") {
        line.none = true;
        return;
      }
      std::optional<std::string> bytes = DecodeBase64(token);
      if (!bytes) throw JournalError(lineNumber, "the bytes of " + line.word + " do not decode as base64");
      line.bytes = std::move(*bytes);
      return;
    }
    case 's':
      line.bytes = UnescapeName(token, lineNumber);
      return;
    default:
      Fail(lineNumber, syntax);
  }
}

void AppendNumber(std::string& out, int64_t value, bool hex) {
  char buffer[24];
  if (hex) {
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(value));
  } else {
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
  }
  out += buffer;
}

[[nodiscard]] std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return std::nullopt;
}

}  // namespace

JournalError::JournalError(int line, const std::string& message)
    : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}

JournalLine LineOf(LineKind kind, std::initializer_list<int64_t> numbers) {
  JournalLine line;
  line.kind = kind;
  // std::copy checks no bound: numbers may hold no more values than the array; places not given
  // keep their defaults.
  std::copy(numbers.begin(), numbers.end(), line.numbers.begin());
  return line;
}

const char* Describe(LineKind kind) { return SyntaxOf(kind).what; }

const char* Keyword(LineKind kind) { return SyntaxOf(kind).keyword; }

std::string FormatLine(const JournalLine& line) {
  const Syntax& syntax = SyntaxOf(line.kind);
  std::string out = syntax.keyword;
  if (syntax.orNone && line.none) return out + " -";
  std::size_t number = 0;
  for (const char* field = syntax.fields; *field != '\0'; ++field) {
    out += ' ';
    switch (*field) {
      case 'd': {
        char buffer[32];
        // 17 significant digits are enough to read the same double back: 0.1 becomes
        // 0.10000000000000001.
        std::snprintf(buffer, sizeof buffer, "%.17g", line.playTime);
        out += buffer;
        break;
      }
      case 'w':
        out += line.word;
        break;
      case 'x':
        out += line.none ? "-" : EncodeBase64(line.bytes);
        break;
      case 's':
        out += EscapeName(line.bytes);
        break;
      default:
        // Key codes, key records and characters are hex, such as "down 0x25" for 37; other
        // integers are decimal.
        AppendNumber(out, line.numbers[number++], *field == 'h' || *field == 'c');
        break;
    }
  }
  return out;
}

JournalLine ParseLine(std::string_view text, int lineNumber) {
  const std::vector<std::string_view> tokens = Tokens(text);
  if (tokens.empty()) throw JournalError(lineNumber, "an empty line");
  const Syntax* syntax = nullptr;
  for (const Syntax& candidate : kSyntax) {
    if (tokens[0] == candidate.keyword) syntax = &candidate;
  }
  if (syntax == nullptr)
    throw JournalError(lineNumber, "no line of a journal starts with '" + Printable(tokens[0], 40) + "'");
  JournalLine line;
  line.kind = syntax->kind;
  line.number = lineNumber;
  // Only the kinds with orNone come here; the numbers keep their defaults, so a reader must look
  // at none first.
  if (syntax->orNone && tokens.size() == 2 && tokens[1] == "-") {
    line.none = true;
    return line;
  }
  // The exact count also keeps fields[i - 1] within the string below: "t 1 2" has two fields
  // against one letter and fails.
  if (tokens.size() - 1 != std::strlen(syntax->fields)) Fail(lineNumber, *syntax);
  std::size_t number = 0;
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    ParseField(syntax->fields[i - 1], tokens[i], line, number, lineNumber, *syntax);
  }
  if (line.kind == LineKind::Picture && line.numbers[0] * line.numbers[1] * 4 > kMaxPictureBytes) {
    throw JournalError(lineNumber, "a picture larger than the game loads");
  }
  return line;
}

// Makes foreign text fit for an error message. limit counts bytes: at 40, a token of 41 shows its
// first 40 and "...".
std::string Printable(std::string_view text, std::size_t limit) {
  std::string shown(text.substr(0, limit));
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < ' ' || c == 0x7F) c = '?';
  }
  return text.size() > limit ? shown + "..." : shown;
}

// The numbers stand in the order of the end row's letters, leaving out the d for the time, which
// goes in playTime.
JournalLine EndLine(const Game& game, const CGlass& glass) {
  const GameState& state = game.State();
  JournalLine line = LineOf(LineKind::End, {state.TickCount, glass.Score, glass.Lines, glass.Level, state.FigureX,
                                            state.FigureY, Random::State()});
  line.playTime = glass.PlayTime;
  return line;
}

// Writes a name as one token without blanks: "A B%" becomes "A%20B%25".
std::string EscapeName(std::string_view cp1251) {
  if (cp1251.empty()) return "-";
  std::string out;
  for (const char c : cp1251) {
    const auto byte = static_cast<unsigned char>(c);
    // A byte that does not survive the way to Unicode and back is escaped too, so that reading
    // restores it.
    const bool plain = byte > ' ' && byte != 0x7F && byte != '%' && ToCp1251(FromCp1251(byte)) == byte;
    if (plain) {
      out += Cp1251ToUtf8(std::string_view(&c, 1));
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      out += escape;
    }
  }
  // A name that is just "-" would read as the empty one, so it is escaped.
  return out == "-" ? "%2D" : out;
}

// Plain stretches go from UTF-8 to code page 1251 and escapes become bytes as they are, so "%2D"
// gives 2 * 16 + 13 = 45, a '-'.
std::string UnescapeName(std::string_view text, int lineNumber) {
  if (text == "-") return {};
  std::string bytes;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t percent = std::min(text.find('%', at), text.size());
    bytes += Utf8ToCp1251(text.substr(at, percent - at));
    if (percent == text.size()) break;
    // Both digits must exist: in "%2" the second would lie past the end, so high stays empty, low
    // with it, and the name is refused.
    const std::optional<int> high = percent + 2 < text.size() ? HexDigit(text[percent + 1]) : std::nullopt;
    const std::optional<int> low = high ? HexDigit(text[percent + 2]) : std::nullopt;
    if (!low) throw JournalError(lineNumber, "a name's % is not followed by two hex digits");
    bytes += static_cast<char>(*high * 16 + *low);
    at = percent + 3;
  }
  return bytes;
}
