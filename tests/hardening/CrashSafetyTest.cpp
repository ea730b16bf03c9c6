// Kills a process that saves "records.dat" and "save1.vdx" in a loop at random
// moments, many times, and checks after every kill that both files are whole
// versions, and that the next start leaves no temporary file of a killed save.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/GlassCell.h"
#include "game/Snapshot.h"
#include "platform/AtomicFile.h"
#include "records/Records.h"
#include "testing/TempDirTest.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRecordsBytes = 308;
constexpr std::size_t kSnapshotBytes = 48'000;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Whole means: 308 bytes, every name ended within its 16 bytes, the eleven
// scores in descending order (every version the loop writes is sorted).
testing::AssertionResult RecordsAreWhole(const fs::path& file) {
  const std::string bytes = ReadAll(file);
  if (bytes.size() != kRecordsBytes)
    return testing::AssertionFailure() << "records.dat has " << bytes.size() << " bytes";
  RecordEntry entries[CRecords::kEntries];
  std::memcpy(entries, bytes.data(), kRecordsBytes);
  for (int i = 0; i < CRecords::kEntries; ++i) {
    if (std::memchr(entries[i].Name, 0, sizeof entries[i].Name) == nullptr)
      return testing::AssertionFailure() << "entry " << i << " has no NUL";
    if (i > 0 && entries[i - 1].Score < entries[i].Score)
      return testing::AssertionFailure() << "entries " << i - 1 << " and " << i << " out of order";
  }
  return testing::AssertionSuccess();
}

// Whole means: 48,000 bytes, all 4,000 cells of one version (the loop fills the
// glass with one colour per round, style following the colour).
testing::AssertionResult SnapshotIsWhole(const fs::path& file) {
  const std::string bytes = ReadAll(file);
  if (bytes.size() != kSnapshotBytes)
    return testing::AssertionFailure() << "save1.vdx has " << bytes.size() << " bytes";
  std::vector<GlassCell> cells(kSnapshotBytes / sizeof(GlassCell));
  std::memcpy(cells.data(), bytes.data(), kSnapshotBytes);
  const GlassCell first = cells.front();
  if (first.Color == 0 || first.OffsetY != 0 || first.Style != static_cast<int32_t>((first.Color - 1) % 5))
    return testing::AssertionFailure() << "the first cell is no cell the loop writes";
  for (std::size_t i = 1; i < cells.size(); ++i) {
    if (!(cells[i] == first)) return testing::AssertionFailure() << "cell " << i << " is of another version";
  }
  return testing::AssertionSuccess();
}

std::vector<std::string> OtherFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename();
    if (name != kRecordsFile && name != kSnapshotFile) names.push_back(name);
  }
  return names;
}

// The save loop running in dir, its standard output on a pipe.
class SaveLoop {
 public:
  SaveLoop(const fs::path& dir, const char* count) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      close(out[0]);
      close(out[1]);
      if (chdir(dir.c_str()) == 0) execl(VORDEX_SAVE_LOOP, VORDEX_SAVE_LOOP, count, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    out_ = out[0];
  }
  ~SaveLoop() {
    if (pid_ > 0) Kill();
    if (out_ >= 0) close(out_);
  }
  SaveLoop(const SaveLoop&) = delete;
  SaveLoop& operator=(const SaveLoop&) = delete;

  // True once the first round is on disk.
  bool WaitReady() const {
    pollfd ready{out_, POLLIN, 0};
    char line[8] = {};
    return poll(&ready, 1, 10'000) == 1 && read(out_, line, sizeof line) > 0 && std::strncmp(line, "ready", 5) == 0;
  }
  void Kill() {
    kill(pid_, SIGKILL);
    Wait();
  }
  // The exit status; -1 when it did not exit by itself.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

class KilledWhileSaving : public TempDirTest {};

TEST_F(KilledWhileSaving, FilesStayWholeAndTheNextStartLeavesNoTemporaries) {
  std::mt19937 random(20251218);
  std::uniform_int_distribution<int> delayMicroseconds(0, 3'000);
  int leftovers = 0;
  for (int kill = 0; kill < 1'000; ++kill) {
    SaveLoop loop(Dir(), nullptr);
    ASSERT_TRUE(loop.WaitReady()) << "kill " << kill;
    usleep(static_cast<useconds_t>(delayMicroseconds(random)));
    loop.Kill();
    ASSERT_TRUE(RecordsAreWhole(Dir() / kRecordsFile)) << "after kill " << kill;
    ASSERT_TRUE(SnapshotIsWhole(Dir() / kSnapshotFile)) << "after kill " << kill;
    const std::vector<std::string> others = OtherFiles(Dir());
    if (!others.empty()) ++leftovers;
    // One temporary per file at most: each kill's start removed the one before.
    ASSERT_LE(others.size(), 2u) << "temporary files pile up after kill " << kill << ", e.g. " << others.front();
    for (const std::string& name : others) {
      ASSERT_TRUE(name == TemporaryNameFor(kRecordsFile) || name == TemporaryNameFor(kSnapshotFile)) << name;
    }
  }
  RecordProperty("KillsThatLeftATemporaryFile", leftovers);

  SaveLoop next(Dir(), "0");  // starts and saves nothing
  ASSERT_EQ(next.Wait(), 0);
  EXPECT_TRUE(RecordsAreWhole(Dir() / kRecordsFile));
  EXPECT_TRUE(SnapshotIsWhole(Dir() / kSnapshotFile));
  EXPECT_TRUE(OtherFiles(Dir()).empty()) << "a leftover of a killed save outlives the next start, e.g. "
                                         << OtherFiles(Dir()).front();
}

// What a writer killed between creating its temporary file and renaming it leaves.
void PlantTemporary(const std::string& file) {
  std::ofstream(TemporaryNameFor(file), std::ios::binary) << "half a save";
}

TEST_F(KilledWhileSaving, StartUpRemovesADeadWritersLeftoverAndKeepsOneInUse) {
  PlantTemporary(kRecordsFile);
  PlantTemporary(kSnapshotFile);
  // A live game holds the lock of the temporary it is writing.
  const int inUse = open(TemporaryNameFor(kSnapshotFile).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(inUse, LOCK_EX), 0);
  RemoveLeftoverTemporary(kRecordsFile);
  RemoveLeftoverTemporary(kSnapshotFile);
  EXPECT_EQ(OtherFiles(Dir()), std::vector<std::string>{TemporaryNameFor(kSnapshotFile)});
  close(inUse);

  SaveLoop loop(Dir(), "1");
  ASSERT_EQ(loop.Wait(), 0);
  EXPECT_TRUE(RecordsAreWhole(Dir() / kRecordsFile));
  EXPECT_TRUE(SnapshotIsWhole(Dir() / kSnapshotFile));
  EXPECT_TRUE(OtherFiles(Dir()).empty());
}

}  // namespace
