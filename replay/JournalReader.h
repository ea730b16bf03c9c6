#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "replay/JournalLine.h"

// The files a journal's header carries, in its order, with the most the game reads of each.
struct JournalFile {
  const char* name;
  std::size_t maxBytes;
};
inline constexpr JournalFile kJournalFiles[] = {{"save1.vdx", 80 * 50 * 12}, {"records.dat", 11 * 28}};

// What a journal's header says about the start of the game.
struct JournalHeader {
  struct File {
    std::string name;
    std::optional<std::string> bytes;  // none: the file was missing
  };
  std::vector<File> files;  // save1.vdx, then records.dat
  uint32_t seed = 0;
  int allLevel = 0;
  int levelNumber = 0;
  int period = 0;
  int clientHeight = 0;
  int player = 0;
};

// Reads a journal line by line, never more than kMaxLineBytes at once, and
// names the line of every fault. Blank lines and lines that start with '#' are
// passed over (a person may annotate a journal).
class JournalReader {
 public:
  static constexpr std::size_t kMaxLineBytes = 128 * 1024;

  explicit JournalReader(std::istream& in);

  // The header, which must come first and whole. Throws JournalError.
  [[nodiscard]] JournalHeader ReadHeader();
  // The next line; none at the end of the journal. Throws JournalError.
  [[nodiscard]] std::optional<JournalLine> Next();
  // The number of the line read last (or of the end, once it is reached).
  [[nodiscard]] int LineNumber() const { return lineNumber_; }

 private:
  [[nodiscard]] std::optional<std::string_view> NextText();
  [[nodiscard]] JournalLine Expect(LineKind kind);

  std::istream& in_;
  std::vector<char> buffer_;
  int lineNumber_ = 0;
};
