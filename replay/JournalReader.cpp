/*
 * Turns a text stream into parsed journal lines and a checked header. NextText finds the next line
 * worth parsing, Next parses it, and Expect and ReadHeader lay the header's fixed sequence on top.
 * They share one stream, one buffer and lineNumber_, which also counts the lines passed over, so
 * an error names the line as an editor numbers it. ReadHeader has to run before the first call to
 * Next, because both consume the same stream.
 */
#include "replay/JournalReader.h"

#include <string>
#include <string_view>

#include "game/GlassCell.h"
#include "game/Snapshot.h"
#include "records/Records.h"

// The header spells the names and sizes as plain literals; these checks tie them to the game's own
// types. With 12-byte cells the first bound is 80 * 50 * 12 = 48000 bytes, so a change to
// GlassCell stops the build here.
static_assert(std::string_view(kJournalFiles[0].name) == kSnapshotFile);
static_assert(kJournalFiles[0].maxBytes == 80 * 50 * sizeof(GlassCell));
static_assert(std::string_view(kJournalFiles[1].name) == kRecordsFile);
static_assert(kJournalFiles[1].maxBytes == CRecords::kEntries * sizeof(RecordEntry));

// The extra byte is for the terminating zero getline stores, so a line of exactly kMaxLineBytes
// still fits.
JournalReader::JournalReader(std::istream& in) : in_(in), buffer_(kMaxLineBytes + 1) {}

// The view points into buffer_ and holds only until the next call, which overwrites it.
std::optional<std::string_view> JournalReader::NextText() {
  while (true) {
    if (in_.eof()) return std::nullopt;
    ++lineNumber_;
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto length = static_cast<std::size_t>(in_.gcount());
    // Tested before fail(), because getline at the very end sets both flags. No bytes means a
    // clean end; some bytes mean a last line without its newline.
    if (in_.eof()) {
      if (length == 0) return std::nullopt;
      throw JournalError(lineNumber_, "the journal is cut off inside this line (it has no end of line)");
    }
    if (in_.fail()) throw JournalError(lineNumber_, "longer than " + std::to_string(kMaxLineBytes) + " bytes");
    // gcount counts the end of line, which getline takes out.
    std::string_view text(buffer_.data(), length - 1);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // The blank test comes first, so front() never sees an empty view. A '#' after leading spaces
    // does not make a comment.
    if (text.find_first_not_of(" \t") == std::string_view::npos || text.front() == '#') continue;
    return text;
  }
}

std::optional<JournalLine> JournalReader::Next() {
  const std::optional<std::string_view> text = NextText();
  if (!text) return std::nullopt;
  return ParseLine(*text, lineNumber_);
}

JournalLine JournalReader::Expect(LineKind kind) {
  std::optional<JournalLine> line = Next();
  if (!line)
    throw JournalError(lineNumber_, "the journal ends inside its header, before " + std::string(Describe(kind)));
  if (line->kind != kind) {
    throw JournalError(lineNumber_, std::string("the header wants ") + Describe(kind) + " ('" + Keyword(kind) +
                                        "') here, not " + Describe(line->kind));
  }
  // Moved out of the optional, since a file line may carry thousands of bytes.
  return std::move(*line);
}

JournalHeader JournalReader::ReadHeader() {
  // The format line first, and on its own: a newer journal's lines may not parse.
  const std::optional<std::string_view> first = NextText();
  if (!first || !first->starts_with(std::string(kJournalMagic) + " ")) {
    throw JournalError(
        lineNumber_, "not a Big Vordex journal (it does not start with '" + std::string(kJournalMagic) + " VERSION')");
  }
  const JournalLine version = ParseLine(*first, lineNumber_);
  if (version.numbers[0] > kJournalVersion) {
    throw JournalError(lineNumber_, "a journal of version " + std::to_string(version.numbers[0]) +
                                        ", newer than this program reads (version " + std::to_string(kJournalVersion) +
                                        ")");
  }
  if (version.numbers[0] < 1) throw JournalError(lineNumber_, "there is no journal version 0");

  JournalHeader header;
  for (const JournalFile& bound : kJournalFiles) {
    JournalLine file = Expect(LineKind::File);
    if (file.word != bound.name) {
      throw JournalError(lineNumber_, "the header wants the bytes of " + std::string(bound.name) + " here, not of " +
                                          Printable(file.word, 40));
    }
    if (file.bytes.size() > bound.maxBytes) {
      throw JournalError(lineNumber_, std::string(bound.name) + " holds more than the " +
                                          std::to_string(bound.maxBytes) + " bytes the game reads of it");
    }
    // A missing file stays distinct from an empty one: none gives nullopt, an empty file an empty
    // string.
    header.files.push_back({file.word, file.none ? std::nullopt : std::optional(std::move(file.bytes))});
  }
  header.seed = static_cast<uint32_t>(Expect(LineKind::Seed).numbers[0]);
  const JournalLine settings = Expect(LineKind::Settings);
  header.allLevel = static_cast<int>(settings.numbers[0]);
  header.levelNumber = static_cast<int>(settings.numbers[1]);
  header.period = static_cast<int>(Expect(LineKind::Period).numbers[0]);
  header.clientHeight = static_cast<int>(Expect(LineKind::Height).numbers[0]);
  header.player = static_cast<int>(Expect(LineKind::Player).numbers[0]);
  return header;
}
