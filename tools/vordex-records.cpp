// vordex-records: prints the ten best of a records.dat without changing it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OptionParser.h"
#include "platform/Utf8Arguments.h"
#include "records/RecordRow.h"
#include "records/Records.h"
#include "tools/RecordsInput.h"

namespace {

constexpr const char* kUsage = R"(Usage: vordex-records [--file PATH] [--json]

Prints the ten best results of Big Vordex: place, name, score, cleared lines
and playing time, as the game keeps them in records.dat. The file is only
read, never written.

Options
  --file PATH   the records.dat to read; - reads standard input (default: the
)";

constexpr const char* kUsageEnd = R"(  --json        one JSON object for programs instead of the table
  -h, --help    this text
  --version     the version

Options take their value as --file PATH or --file=PATH. A file shorter than
308 bytes shows the places it holds, a longer one its first 308 bytes, as the
game reads them; a warning says so on standard error.

Exit status: 0 printed, 1 the file is missing or cannot be read, 2 bad
arguments.
)";

constexpr std::size_t kFileBytes = sizeof(RecordEntry) * CRecords::kEntries;
constexpr int kPlaces = 10;
constexpr int kCannotRead = 1;

enum OptionId : int { kFile = 256, kJson };

constexpr option kOptions[] = {
    {"file", required_argument, nullptr, kFile},
    {"json", no_argument, nullptr, kJson},
};

const OptionParser kParser("vordex-records", std::string(kUsage) + DefaultRecordsFileHelp() + kUsageEnd, kOptions);

struct Options {
  std::string file;
  bool json = false;

  // How messages name the file.
  [[nodiscard]] std::string Shown() const { return file == "-" ? "standard input" : file; }
};

// nullopt after --help or --version.
[[nodiscard]] std::optional<Options> ParseArguments(int argc, char** argv) {
  Options options;
  const std::optional<std::vector<std::string>> operands = kParser.Parse(argc, argv, [&](int id, const char* value) {
    if (id == kFile) options.file = value;
    if (id == kJson) options.json = true;
  });
  if (!operands) return std::nullopt;
  if (!operands->empty()) {
    throw UsageError{"unexpected argument '" + operands->front() + "' (a file goes after --file)"};
  }
  if (options.file.empty()) options.file = DefaultRecordsFile();
  return options;
}

// What the file holds: its first 308 bytes as the 11 entries, the rest zero,
// and whether more followed.
struct Contents {
  std::array<RecordEntry, CRecords::kEntries> entries{};
  std::size_t bytes = 0;  // of the 308 that arrived
  bool longer = false;
};

// Reads at most one byte more than a table, whatever the file is (a pipe, a
// device, a huge file): enough to tell a longer file.
[[nodiscard]] Contents Read(const Options& options) {
  std::array<std::byte, kFileBytes + 1> buffer{};
  const std::size_t total = ReadRecordsInput(options.file, options.Shown(), buffer);
  Contents contents;
  contents.longer = total > kFileBytes;
  contents.bytes = std::min(total, kFileBytes);
  std::memcpy(contents.entries.data(), buffer.data(), contents.bytes);
  return contents;
}

// The places the file reaches, each as the game reads it.
[[nodiscard]] std::vector<RecordRow> Rows(const Contents& contents) {
  std::vector<RecordRow> rows;
  for (int place = 1; place <= kPlaces && contents.bytes > (place - 1) * sizeof(RecordEntry); ++place) {
    rows.push_back(RecordRow::Of(place, contents.entries[place - 1]));
  }
  return rows;
}

void WarnAboutSize(const std::string& file, const Contents& contents, std::size_t places) {
  if (contents.longer) {
    std::cerr << "vordex-records: " << file << " is longer than " << kFileBytes
              << " bytes; the game reads only the first " << kFileBytes << "\n";
  } else if (contents.bytes < kFileBytes) {
    std::cerr << "vordex-records: " << file << " is " << contents.bytes << " bytes, not " << kFileBytes << ": ";
    if (places < kPlaces) {
      std::cerr << "places " << places + 1 << " to " << kPlaces << " are not in it";
    } else {
      std::cerr << "the spare entry after place " << kPlaces << " is cut";
    }
    std::cerr << "; the game reads what is missing as zero\n";
  }
}

// Code points, for lining up names: every character of the code page is one column wide.
[[nodiscard]] std::size_t Width(std::string_view utf8) {
  std::size_t width = 0;
  for (const char c : utf8) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

void PrintTable(const std::vector<RecordRow>& rows) {
  std::printf("%5s  %-15s %10s %6s %8s\n", "Place", "Name", "Score", "Lines", "Time");
  for (const RecordRow& row : rows) {
    const std::string pad(15 - std::min<std::size_t>(15, Width(row.name)), ' ');
    std::printf("%5d  %s%s %10u %6d %8s\n", row.place, row.name.c_str(), pad.c_str(), row.score, row.lines,
                row.PlayTime().c_str());
  }
}

// The length of the well-formed UTF-8 sequence text begins with (no overlong
// form, no surrogate, nothing above U+10FFFF); 0 when it begins with none.
[[nodiscard]] std::size_t SequenceLength(std::string_view text) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;  // the second byte's range, narrower after some leads
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((at(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// A JSON string, always valid UTF-8: a byte that begins no well-formed
// sequence (a path in Latin-1, say) becomes U+FFFD.
[[nodiscard]] std::string JsonString(std::string_view text) {
  std::string out = "\"";
  while (!text.empty()) {
    const std::size_t length = SequenceLength(text);
    const auto code = static_cast<unsigned char>(text[0]);
    if (length == 0) {
      out += "\xEF\xBF\xBD";
    } else if (code == '"' || code == '\\') {
      out += '\\';
      out += text[0];
    } else if (code < 0x20 || code == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", code);
      out += escaped;
    } else {
      out += text.substr(0, length);
    }
    text.remove_prefix(std::max<std::size_t>(length, 1));
  }
  return out + "\"";
}

void PrintJson(const std::string& file, const std::vector<RecordRow>& rows) {
  std::printf("{\"file\": %s, \"records\": [", JsonString(file).c_str());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RecordRow& row = rows[i];
    std::printf("%s\n  {\"place\": %d, \"name\": %s, \"score\": %u, \"lines\": %d, \"seconds\": %d}", i == 0 ? "" : ",",
                row.place, JsonString(row.name).c_str(), row.score, row.lines, row.seconds);
  }
  std::printf("%s]}\n", rows.empty() ? "" : "\n");
}

}  // namespace

int main(int argc, char** argv) {
  Utf8Arguments arguments(argc, argv);
  try {
    const std::optional<Options> options = ParseArguments(arguments.Count(), arguments.Values());
    if (!options) return 0;
    const Contents contents = Read(*options);
    const std::vector<RecordRow> rows = Rows(contents);
    WarnAboutSize(options->Shown(), contents, rows.size());
    if (options->json) {
      PrintJson(options->file, rows);
    } else {
      PrintTable(rows);
    }
    return 0;
  } catch (const UsageError& error) {
    return kParser.Report(error);
  } catch (const ReadError& error) {
    std::cerr << "vordex-records: " << error.what() << "\n";
    return kCannotRead;
  }
}
