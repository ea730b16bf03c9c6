// vordex-save-loop [COUNT]: starts as the game does, by removing what a killed
// save left, then saves "records.dat" and "save1.vdx" in the current
// directory over and over, COUNT times or (without COUNT) until killed. Every
// round takes a new best result and fills the whole glass with one new colour,
// so any file it leaves can be checked for being one whole version. Prints
// "ready" once the first round is on disk: the crash-safety test kills it after.
// COUNT 0 only starts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/Glass.h"
#include "game/Snapshot.h"
#include "platform/AtomicFile.h"
#include "records/Records.h"

namespace {

void FillGlass(CGlass& glass, uint32_t round) {
  const GlassCell cell{round % 0x00FFFFFFu + 1, static_cast<int32_t>(round % 5), 0};
  for (int y = 0; y < glass.Rows; ++y) {
    for (int x = 0; x < glass.Columns; ++x) glass.SetCell(x, y, cell);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : -1;
  // As the game does at start-up.
  RemoveLeftoverTemporary(kRecordsFile);
  RemoveLeftoverTemporary(kSnapshotFile);
  CRecords records;
  CGlass glass(80, 50);
  for (uint32_t round = 1; count < 0 || round <= static_cast<unsigned long>(count); ++round) {
    records.AddRecord(10'000 + round, static_cast<int32_t>(round), static_cast<int32_t>(round), "LOOP");
    FillGlass(glass, round);
    SaveSnapshot(glass);
    if (round == 1) {
      std::puts("ready");
      std::fflush(stdout);
    }
  }
  return 0;
}
