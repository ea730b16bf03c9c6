#pragma once

#include <string>

struct FileOutcome;

// Tells standard error about a file of the game that cannot be read or saved:
// one line naming the file and the reason, not repeated while the same failure
// of that file repeats (the snapshot is saved on every tenth tick). A save that
// succeeds ends the failure, so a later one is told again; readers pass only
// their failures, so a read between two failed saves does not.
void ReportFileOutcome(const std::string& file, const FileOutcome& outcome);
