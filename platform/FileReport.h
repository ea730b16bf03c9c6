#pragma once

#include <string>

struct FileOutcome;

// Tells standard error about a file of the game that cannot be read or saved:
// one line naming the file and the reason, not repeated while the same failure
// of that file repeats (the snapshot is saved on every tenth tick); any other
// outcome of the file ends the failure, so a later one is told again.
void ReportFileOutcome(const std::string& file, const FileOutcome& outcome);
