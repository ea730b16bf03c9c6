/*
 * Opens the journal of a run, either at the exact path given or under a fresh name in a directory
 * taken from the environment. Failure on the first way ends the program with status 1, while
 * failure on the second is only reported and leaves the recorder null.
 */
#include "app/Recording.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/GameRecorder.h"

namespace {

constexpr const char* kDirectoryVariable = "VORDEX_RECORD";
// Bounds the search for a free name, so a crowded directory ends in an error.
constexpr int kMaxSameSecond = 100;

// A journal of its own for this run in the directory: vordex-DATE-TIME.vdj,
// with -2, -3, ... after the time for further games started in the same second.
[[nodiscard]] std::unique_ptr<GameRecorder> RecordIntoDirectory(const QString& directory, std::string& error) {
  // mkpath makes missing parents too and succeeds when the directory is already there.
  if (!QDir().mkpath(directory)) {
    error = "cannot make the directory";
    return nullptr;
  }
  // The time is read once, so all the names tried share one stem even if the second passes during
  // the loop.
  const QString stem = QDir(directory).filePath(
      QStringLiteral("vordex-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
  for (int n = 1; n <= kMaxSameSecond; ++n) {
    const QString path = stem + (n == 1 ? QString() : QStringLiteral("-%1").arg(n)) + QStringLiteral(".vdj");
    // Skips names already taken, but doesn't reserve a free one: another game can still create the
    // file before Create does, which is why a failure below looks again.
    if (QFileInfo::exists(path)) continue;
    GameRecorder::Created created = GameRecorder::Create(path.toStdString(), JournalWriter::Mode::New);
    if (created.recorder) return std::move(created.recorder);
    // Kept for the caller, which prints it if the loop gives up here.
    error = std::move(created.error);
    if (!QFileInfo::exists(path)) return nullptr;  // otherwise another game took the name meanwhile
  }
  error = "too many journals of this second";
  return nullptr;
}

}  // namespace

int StartRecording(const std::string& file, std::unique_ptr<GameRecorder>& recorder) {
  std::string error;
  // A named file takes precedence, and the environment is then not consulted.
  if (!file.empty()) {
    GameRecorder::Created created = GameRecorder::Create(file);
    recorder = std::move(created.recorder);
    if (recorder) return 0;
    std::fprintf(stderr, "vordex: cannot write the journal '%s': %s\n", file.c_str(), created.error.c_str());
    return 1;
  }
  const char* directory = std::getenv(kDirectoryVariable);
  // An empty variable counts as unset, and the recorder is left as the caller passed it.
  if (directory == nullptr || *directory == '\0') return 0;
  // The bytes of the environment are decoded by the locale for Qt, while the message below prints
  // them unchanged.
  recorder = RecordIntoDirectory(QString::fromLocal8Bit(directory), error);
  if (!recorder) {
    std::fprintf(stderr, "vordex: %s=%s: cannot start a journal there (%s); playing without one\n", kDirectoryVariable,
                 directory, error.c_str());
  }
  return 0;
}
