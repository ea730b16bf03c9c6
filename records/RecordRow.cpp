#include "records/RecordRow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "platform/CodePage1251.h"
#include "records/Records.h"

namespace {

constexpr std::size_t kNameBytes = sizeof(RecordEntry::Name) - 1;
// A name is the player's text: it never reaches a terminal or a label as a
// control character (an escape sequence in a file from elsewhere stays inert).
constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

RecordRow RecordRow::Of(int place, const RecordEntry& entry) {
  const auto* end = std::find(entry.Name, entry.Name + kNameBytes, '\0');
  std::string name;
  for (const char byte : std::string_view(entry.Name, static_cast<std::size_t>(end - entry.Name))) {
    const auto code = static_cast<unsigned char>(byte);
    name += code < 0x20 || code == 0x7F ? kReplacement : Cp1251ToUtf8(std::string_view(&byte, 1));
  }
  return {place, std::move(name), entry.Score, entry.Lines, entry.Seconds};
}

std::string RecordRow::PlayTime() const {
  const long long magnitude = std::llabs(static_cast<long long>(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%s%02lld:%02lld", seconds < 0 ? "-" : "", magnitude / 60, magnitude % 60);
  return text;
}
