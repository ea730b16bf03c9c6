#include "game/Snapshot.h"

#include <chrono>

#include "game/Glass.h"
#include "platform/AtomicFile.h"
#include "platform/FileReport.h"

// Saved every tenth tick, inside the tick: the replacement is atomic but not
// flushed to disk, it never waits for another writer's lock (the next tenth
// tick tries again), and the bytes the file already holds are not written again.
void SaveSnapshot(const CGlass& glass) {
  ReportFileOutcome(kSnapshotFile, WriteFileAtomicallyIfChanged(kSnapshotFile, glass.CellBytes(), false,
                                                                std::chrono::milliseconds::zero()));
}

// Straight into the cell array, at most its size; whatever arrived stays.
void LoadSnapshot(CGlass& glass) {
  if (const FileOutcome read = ReadFileInto(kSnapshotFile, glass.CellBytes()); !read.Done()) {
    ReportFileOutcome(kSnapshotFile, read);
  }
}
