#include "game/Snapshot.h"

#include "game/Glass.h"
#include "platform/AtomicFile.h"
#include "platform/FileReport.h"

// Rewritten every tenth tick, so the replacement is atomic but not flushed to disk.
void SaveSnapshot(const CGlass& glass) {
  ReportFileOutcome(kSnapshotFile, WriteFileAtomically(kSnapshotFile, glass.CellBytes(), false));
}

// Straight into the cell array, at most its size; whatever arrived stays.
void LoadSnapshot(CGlass& glass) {
  if (const FileOutcome read = ReadFileInto(kSnapshotFile, glass.CellBytes()); !read.Done()) {
    ReportFileOutcome(kSnapshotFile, read);
  }
}
