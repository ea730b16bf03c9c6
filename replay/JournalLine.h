#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

class CGlass;
class Game;

// One line of a journal: a keyword and its fields, separated by spaces. The
// line types, their keywords and fields are in docs/replay.md.
// clang-format off
enum class LineKind : uint8_t {
  // The header, in this order.
  Version, File, Seed, Settings, Period, Height, Player,
  // Calls into the rules and the window's own events, in the order they came.
  Tick, KeyDown, KeyUp, Char, FocusOut, Paint, Fit, Command, Close, Check, End,
  // The answers the rules got from outside, in the order they asked.
  Key, ClientHeight, Repaint, Clock, Sleep, Sound, Picture, Name, Leave,
};
// clang-format on

struct JournalLine {
  LineKind kind = LineKind::Version;
  std::array<int64_t, 8> numbers{};  // the numeric fields, in order
  double playTime = 0.0;             // of an end line
  std::string word;                  // a file's, a sound's or a command's name
  std::string bytes;                 // a file's contents; a name in Windows-1251
  bool none = false;                 // "-": no key record, no picture, a missing file
  int number = 0;                    // the line's number in its journal, from 1
};

// A journal that cannot be read: the line it fails on (from 1) and why.
class JournalError : public std::runtime_error {
 public:
  JournalError(int line, const std::string& message);
  [[nodiscard]] int Line() const { return line_; }

 private:
  int line_;
};

// A line of the kind with these numeric fields, in order.
[[nodiscard]] JournalLine LineOf(LineKind kind, std::initializer_list<int64_t> numbers = {});

inline constexpr int kJournalVersion = 1;
inline constexpr const char* kJournalMagic = "vordex-journal";

[[nodiscard]] std::string FormatLine(const JournalLine& line);
// Throws JournalError with lineNumber.
[[nodiscard]] JournalLine ParseLine(std::string_view text, int lineNumber);

// Text of a journal as a message shows it: at most limit bytes, control bytes as '?'.
[[nodiscard]] std::string Printable(std::string_view text, std::size_t limit);

// What a person reads for the kind: "a timer message", "the client height".
[[nodiscard]] const char* Describe(LineKind kind);
[[nodiscard]] const char* Keyword(LineKind kind);

// The end line of a game in this state; a replay compares its own with the journal's.
[[nodiscard]] JournalLine EndLine(const Game& game, const CGlass& glass);

// A name as the journal writes it: UTF-8 where the Windows-1251 byte has a
// character of its own, %XX for the byte XX otherwise and for '%', spaces and
// control bytes; "-" for the empty name. Decoding gives the bytes back.
[[nodiscard]] std::string EscapeName(std::string_view cp1251);
[[nodiscard]] std::string UnescapeName(std::string_view text, int lineNumber);
