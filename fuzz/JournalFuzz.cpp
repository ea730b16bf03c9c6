// A journal as it comes: read whole, line by line, then replayed through the
// rules on the headless host. A bad journal is a JournalError naming a line of
// the input and a replay that leaves it is OutOfStep; either ends the run, and
// nothing else may.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/FuzzWorkDir.h"
#include "headless/HeadlessHost.h"
#include "headless/JournalReplay.h"
#include "render/PictureSource.h"
#include "replay/JournalLine.h"
#include "replay/JournalReader.h"
#include "replay/JournalReplayer.h"

namespace {

// The reader's line count may stand one past the last line: the end of the input.
int LinesIn(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1; }

// Every line read writes back to a line that reads as the same line.
void CheckReadsBack(const std::string& text) {
  std::istringstream in(text);
  JournalReader reader(in);
  try {
    static_cast<void>(reader.ReadHeader());
    while (const std::optional<JournalLine> line = reader.Next()) {
      const std::string written = FormatLine(*line);
      FuzzCheck(FormatLine(ParseLine(written, line->number)) == written, "a line does not read back as written");
    }
  } catch (const JournalError& error) {
    FuzzCheck(error.Line() >= 1 && error.Line() <= LinesIn(text) + 1, "an error names a line the input lacks");
  }
}

void Replay(const std::string& text) {
  WriteInputFile("input.vdj", std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  HeadlessHost::Options options;
  options.pictures = &PictureSource::Shared();
  options.pixels = false;
  options.log = false;
  try {
    JournalReplay replay("input.vdj", options);
    replay.Run();
  } catch (const JournalReplayer::OutOfStep& error) {
    FuzzCheck(error.Line() >= 1 && error.Line() <= LinesIn(text), "out of step at a line the input lacks");
  } catch (const JournalError& error) {
    FuzzCheck(error.Line() >= 1 && error.Line() <= LinesIn(text) + 1, "an error names a line the input lacks");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir::Enter();
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckReadsBack(text);
  Replay(text);
  return 0;
}
