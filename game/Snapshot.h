#pragma once

class CGlass;

// "save1.vdx" in the current directory: the glass's cell array byte for byte,
// 48,000 bytes for the 80 x 50 glass. Failures change nothing; a file that
// cannot be read or saved is told once on standard error.
constexpr const char* kSnapshotFile = "save1.vdx";

// Replaces the file atomically, so a kill during a save never tears it.
void SaveSnapshot(const CGlass& glass);
// A short file replaces only what it holds; a missing file changes nothing.
void LoadSnapshot(CGlass& glass);
