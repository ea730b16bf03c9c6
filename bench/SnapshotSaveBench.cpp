// The snapshot's save (48,000 bytes, every tenth tick) against a floor
// measured in the same run: the same bytes written over a file kept open. The
// replace as the game makes it (a temporary file created, written and renamed
// over the old one), the same replace when the bytes are the ones written last
// (skipped), and for comparison an exchange of two files kept open
// (renameat2 with RENAME_EXCHANGE), which the game does not use.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "platform/AtomicFile.h"
#include "testing/TempDirectory.h"

namespace {

constexpr std::size_t kSnapshotBytes = 48'000;

// Two snapshots that differ, taken in turns, so that every replace writes.
[[nodiscard]] std::vector<std::vector<std::byte>> TwoSnapshots() {
  return {std::vector<std::byte>(kSnapshotBytes, std::byte{1}), std::vector<std::byte>(kSnapshotBytes, std::byte{2})};
}

[[nodiscard]] bool WriteAt(int fd, const std::vector<std::byte>& bytes) {
  return ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
}

void Floor(benchmark::State& state) {
  const TempDirectory scratch("vordex-bench");
  const auto snapshots = TwoSnapshots();
  const int fd = ::open("save1.vdx", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  std::size_t turn = 0;
  for (auto _ : state) {
    if (!WriteAt(fd, snapshots[++turn % 2])) state.SkipWithError("write failed");
  }
  ::close(fd);
}

void CreateAndRename(benchmark::State& state) {
  const TempDirectory scratch("vordex-bench");
  const auto snapshots = TwoSnapshots();
  std::size_t turn = 0;
  for (auto _ : state) {
    if (!WriteFileAtomically("save1.vdx", snapshots[++turn % 2], false).Done()) state.SkipWithError("save failed");
  }
}

void UnchangedBytes(benchmark::State& state) {
  const TempDirectory scratch("vordex-bench");
  const auto snapshots = TwoSnapshots();
  for (auto _ : state) {
    if (!WriteFileAtomicallyIfChanged("save1.vdx", snapshots[0], false).Done()) state.SkipWithError("save failed");
  }
}

// The file at the name and a spare beside it stay open; each save writes the
// spare and swaps the two names. Besides the exchange it pays what the game's
// replace would still need: a look at both names (another program may have
// replaced or removed either) and the size set.
void Exchange(benchmark::State& state) {
  const TempDirectory scratch("vordex-bench");
  const auto snapshots = TwoSnapshots();
  int named = ::open("save1.vdx", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  int spare = ::open(".save1.vdx.vordex-tmp", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (named < 0 || spare < 0 || !WriteAt(named, snapshots[0])) state.SkipWithError("cannot open the files");
  std::size_t turn = 0;
  for (auto _ : state) {
    struct stat a {
    }, b{};
    const bool ok =
        ::lstat("save1.vdx", &a) == 0 && ::lstat(".save1.vdx.vordex-tmp", &b) == 0 &&
        WriteAt(spare, snapshots[++turn % 2]) && ::ftruncate(spare, kSnapshotBytes) == 0 &&
        ::syscall(SYS_renameat2, AT_FDCWD, ".save1.vdx.vordex-tmp", AT_FDCWD, "save1.vdx", RENAME_EXCHANGE) == 0;
    if (!ok) state.SkipWithError("exchange failed");
    std::swap(named, spare);
  }
  ::close(named);
  ::close(spare);
}

BENCHMARK(Floor)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(CreateAndRename)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(UnchangedBytes)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Exchange)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Each save as a multiple of the floor's write, row by row of the same kind
// (a repetition, a mean, a median).
class SaveReporter final : public RatioReporter {
 protected:
  void Report(const Run& run) override {
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean" && run.aggregate_name != "median") {
      return;
    }
    const double seconds = Seconds(run);
    if (run.run_name.function_name == "Floor") {
      floors_[run.aggregate_name] = seconds;
      return;
    }
    const double floor = floors_[run.aggregate_name];
    std::printf("  %-26s %8.2f x the floor's write\n", run.benchmark_name().c_str(), floor > 0 ? seconds / floor : 0.0);
  }

 private:
  std::map<std::string, double> floors_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SaveReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
