/*
 * Prints a failure to standard error when it is new for its file or differs from the one last
 * told. The last kind and errno are remembered by file name for the whole process, and a
 * successful outcome erases them. A mutex guards the memory and is held while printing, so lines
 * appear in the order the failures were recorded.
 */
#include "platform/FileReport.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "platform/AtomicFile.h"

namespace {

// The failure last told for each file.
struct Told {
  std::mutex mutex;
  std::map<std::string, std::pair<FileOutcome::Kind, int>> failures;
};

Told& TheTold() {
  static Told told;
  return told;
}

}  // namespace

void ReportFileOutcome(const std::string& file, const FileOutcome& outcome) {
  // Leaves a remembered failure in place: a missing file does not count as a success.
  if (outcome.kind == FileOutcome::Kind::Missing) return;
  Told& told = TheTold();
  const std::lock_guard lock(told.mutex);
  if (outcome.Done()) {
    told.failures.erase(file);
    return;
  }
  const std::pair failure{outcome.kind, outcome.error};
  const auto [at, added] = told.failures.try_emplace(file, failure);
  // Both kind and errno must match to stay silent, so a full disk after a denied permission is
  // told.
  if (!added && at->second == failure) return;
  at->second = failure;
  if (outcome.kind == FileOutcome::Kind::UnsafeLink) {
    std::fprintf(stderr, "vordex: %s is %s; it is not followed, and neither it nor its target is read or saved\n",
                 file.c_str(), outcome.Reason().c_str());
  } else if (outcome.kind == FileOutcome::Kind::CannotRead) {
    std::fprintf(stderr, "vordex: cannot read %s (%s); it is left as it is\n", file.c_str(), outcome.Reason().c_str());
  } else {
    std::fprintf(stderr, "vordex: cannot save %s (%s)\n", file.c_str(), outcome.Reason().c_str());
  }
}
