// "save1.vdx" as it comes. The load copies at most 48,000 bytes over the cells
// and keeps the rest.
//
// Built as fuzz-snapshot, that is all: the file sits in the fuzz folder on a
// RAM-backed directory and is loaded into one long-lived glass. Built as
// fuzz-snapshot-play (VORDEX_FUZZ_PLAY), a save then writes the whole array
// back, and the game plays a while on the loaded field, drawing cells of any
// colour, style and offset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/FuzzWorkDir.h"
#include "game/Game.h"
#include "game/Glass.h"
#include "game/Snapshot.h"
#include "headless/HeadlessHost.h"
#include "render/PictureSource.h"

namespace {

constexpr GlassCell kBefore{7, 1, 0};

// The cell array filled with kBefore, byte for byte.
const std::vector<std::byte>& BeforeBytes(std::size_t size) {
  static const std::vector<std::byte> bytes = [size] {
    std::vector<std::byte> made(size);
    for (std::size_t at = 0; at + sizeof kBefore <= size; at += sizeof kBefore)
      std::memcpy(&made[at], &kBefore, sizeof kBefore);
    return made;
  }();
  return bytes;
}

// Every cell from the first one the file does not reach keeps kBefore.
void CheckLoadReplacesPrefix(CGlass& glass, std::span<const uint8_t> input) {
  const std::span<std::byte> cells = glass.CellBytes();
  const std::vector<std::byte>& before = BeforeBytes(cells.size());
  std::memcpy(cells.data(), before.data(), cells.size());
  LoadSnapshot(glass);
  const std::size_t loaded = std::min(input.size(), cells.size());
  FuzzCheck(loaded == 0 || std::memcmp(cells.data(), input.data(), loaded) == 0, "the load changed the bytes it read");
  const std::size_t untouched = (loaded + sizeof(GlassCell) - 1) / sizeof(GlassCell) * sizeof(GlassCell);
  FuzzCheck(std::memcmp(cells.data() + untouched, before.data() + untouched, cells.size() - untouched) == 0,
            "the load touched a cell beyond the file's end");
}

#ifdef VORDEX_FUZZ_PLAY

void CheckSaveHoldsTheCells(const CGlass& glass) {
  const std::span<const std::byte> cells = glass.CellBytes();
  SaveSnapshot(glass);
  const std::string saved = ReadWholeFile(kSnapshotFile);
  FuzzCheck(saved.size() == cells.size(), "a save does not leave 48,000 bytes");
  FuzzCheck(std::memcmp(saved.data(), cells.data(), cells.size()) == 0, "a save does not hold the cells");
}

// A few drawn frames of the loaded field, then the rules alone until the figure,
// dropping, locks on it and full rows are cleared.
void PlayOnLoadedField(std::span<const uint8_t> input, bool drawing, int ticks) {
  WriteInputFile(kSnapshotFile, input);
  HeadlessHost::Options options;
  options.pictures = &PictureSource::Shared();
  options.seed = static_cast<uint32_t>(input.size());
  options.records = false;
  options.drawing = drawing;
  HeadlessHost host(options);
  host.RunUntilTimer1(1);  // the first tick loads the file
  host.GetGame().KeyDown(VirtualKey::Down);
  host.RunUntilTimer1(ticks);
}

#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWorkDir::Enter();
  const std::span<const uint8_t> input(data, size);
  WriteInputFile(kSnapshotFile, input);
  static CGlass glass(80, 50);
  CheckLoadReplacesPrefix(glass, input);
#ifdef VORDEX_FUZZ_PLAY
  CheckSaveHoldsTheCells(glass);
  PlayOnLoadedField(input, true, 3);
  PlayOnLoadedField(input, false, 60);
#endif
  return 0;
}
