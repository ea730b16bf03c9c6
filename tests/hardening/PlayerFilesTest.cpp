// The game's three files as the player may have set them up: protected,
// unreadable, private, linked, in a read-only directory, on a full disk. The
// real save paths run in a child as a user that is not root (root reads and
// writes through any permission), and the test checks what is left on disk and
// what the game said on standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/Glass.h"
#include "game/Snapshot.h"
#include "platform/SettingsStore.h"
#include "records/Records.h"
#include "testing/TempDirTest.h"
#include "tests/hardening/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// The user the child plays as when the tests run as root.
constexpr uid_t kPlayer = 65534;
constexpr gid_t kPlayerGroup = 65534;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The three files before the game runs, each recognisable as the old version.
struct GameFile {
  const char* label;
  fs::path relative;  // to the game directory
  std::string old;
};

std::string OldRecords() {
  std::string bytes(308, '\0');
  for (int i = 0; i < CRecords::kEntries; ++i) {
    RecordEntry entry;
    std::memcpy(entry.Name, "OLD", 3);
    entry.Score = static_cast<uint32_t>(1000 - 50 * i);
    std::memcpy(bytes.data() + 28 * i, &entry, sizeof entry);
  }
  return bytes;
}

const std::vector<GameFile>& GameFiles() {
  static const std::vector<GameFile> files{
      {"records.dat", kRecordsFile, OldRecords()},
      {"save1.vdx", kSnapshotFile, std::string(48'000, '\x11')},
      {"the settings file", "config/VordexMFC/VordexMFC.ini", "[Software.VordexMFC]\nLevelNumber=3\n"},
  };
  return files;
}

// The new version each save path writes.
bool IsNew(const GameFile& file, const std::string& bytes) {
  if (file.relative == kRecordsFile) return bytes.size() == 308 && bytes.compare(0, 4, std::string("NEW\0", 4)) == 0;
  if (file.relative == kSnapshotFile) return bytes.size() == 48'000 && bytes != file.old;
  return bytes.find("LevelNumber=7") != std::string::npos;
}

enum class Setup {
  ReadOnlyFile,
  UnreadableFile,
  PrivateFile,
  LinkToAFile,
  LinkIntoAnotherDirectory,
  ReadOnlyDirectory,
  FullDisk,
  FileOfThePlayerSavedByRoot,
};

enum class Remains { Old, New };

struct FileCase {
  const char* label;
  Setup setup;
  mode_t mode;  // of each file (a link's target) before and after
  Remains remains;
  const char* told;  // the one line per file on standard error, nullptr for none
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.label; }

// Where each file really is: beside its name, or the target of the link.
fs::path TargetOf(const FileCase& c, const fs::path& game, const fs::path& elsewhere, const GameFile& file) {
  switch (c.setup) {
    case Setup::LinkToAFile:
      return game / (file.relative.string() + ".real");
    case Setup::LinkIntoAnotherDirectory:
      return elsewhere / file.relative.filename();
    default:
      return game / file.relative;
  }
}

void Lay(const FileCase& c, const fs::path& game, const fs::path& elsewhere) {
  for (const GameFile& file : GameFiles()) {
    const fs::path name = game / file.relative;
    const fs::path target = TargetOf(c, game, elsewhere, file);
    fs::create_directories(name.parent_path());
    WriteAll(target, file.old);
    if (c.setup == Setup::LinkToAFile) fs::create_symlink(target.filename(), name);
    if (c.setup == Setup::LinkIntoAnotherDirectory) fs::create_symlink(target, name);
  }
}

void ChownTree(const fs::path& root) {
  ASSERT_EQ(lchown(root.c_str(), kPlayer, kPlayerGroup), 0);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    ASSERT_EQ(lchown(entry.path().c_str(), kPlayer, kPlayerGroup), 0) << entry.path();
  }
}

void SetModes(const FileCase& c, const fs::path& game, const fs::path& elsewhere) {
  for (const GameFile& file : GameFiles()) {
    ASSERT_EQ(chmod(TargetOf(c, game, elsewhere, file).c_str(), c.mode), 0);
    if (c.setup == Setup::ReadOnlyDirectory) {
      ASSERT_EQ(chmod((game / file.relative).parent_path().c_str(), 0555), 0);
    }
  }
}

// The disk is full for the child: a small tmpfs over the game directory, filled
// up; where mounting is not allowed, a file-size limit that no save fits in.
// Returns what frees the space again.
enum class FullBy { Tmpfs, SizeLimit };

FullBy FillTheDisk(const FileCase& c, const fs::path& game, const fs::path& elsewhere) {
  const bool mounted = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                       mount("vordex-full", game.c_str(), "tmpfs", 0, "size=256k,mode=0755") == 0;
  Lay(c, game, elsewhere);
  SetModes(c, game, elsewhere);
  if (geteuid() == 0) ChownTree(game);
  if (mounted) {
    std::ofstream filler(game / "filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
    return FullBy::Tmpfs;
  }
  std::signal(SIGXFSZ, SIG_IGN);
  const rlimit limit{16, RLIM_INFINITY};
  setrlimit(RLIMIT_FSIZE, &limit);
  return FullBy::SizeLimit;
}

void FreeTheDisk(FullBy by, const fs::path& game) {
  if (by == FullBy::Tmpfs) {
    fs::remove(game / "filler");
  } else {
    const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
}

// What a game does with the three files: the table loaded and a typed-in
// result saved, the snapshot saved twice (every tenth tick), the settings of a
// first start stored; then, on a full disk, room is made, the snapshot is saved
// at the next tenth tick and the table and the settings once more at exit. A
// tmpfs goes with the child, so its files are copied out to seen.
int PlayAndSave(const FileCase& c, const fs::path& game, const fs::path& elsewhere, const fs::path& errors) {
  const FullBy full = c.setup == Setup::FullDisk ? FillTheDisk(c, game, elsewhere) : FullBy::SizeLimit;
  if (geteuid() == 0 && c.setup != Setup::FileOfThePlayerSavedByRoot && !BecomeUser(kPlayer, kPlayerGroup)) return 3;
  const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (err < 0 || dup2(err, STDERR_FILENO) < 0 || chdir(game.c_str()) != 0) return 4;
  setenv("XDG_CONFIG_HOME", (game / "config").c_str(), 1);
  {
    CRecords records;
    records.AddRecord(5000, 12, 34, "NEW");
    CGlass glass(80, 50);
    glass.SetCell(3, 49, GlassCell{0x00FF00, 1, 0});
    SaveSnapshot(glass);
    SaveSnapshot(glass);
    SettingsStore store;
    store.SetValue(QStringLiteral("LevelNumber"), 7);
    static_cast<void>(store.Sync());
    if (c.setup == Setup::FullDisk) {
      FreeTheDisk(full, game);
      SaveSnapshot(glass);
    }
  }
  if (c.setup == Setup::FullDisk) {
    std::error_code error;
    fs::remove(game / "filler", error);
    fs::copy(game, game.parent_path() / "seen", fs::copy_options::recursive, error);
    if (error) return 5;
  }
  return 0;
}

class PlayerFiles : public TempDirTest, public testing::WithParamInterface<FileCase> {};

TEST_P(PlayerFiles, SavesKeepWhatThePlayerSetAndSayWhatFailedOnce) {
  const FileCase& c = GetParam();
  const bool root = geteuid() == 0;
  if (c.setup == Setup::FileOfThePlayerSavedByRoot && !root) GTEST_SKIP() << "needs root: saves a file of another user";
  const fs::path game = Dir() / "game";
  const fs::path elsewhere = Dir() / "elsewhere";
  const fs::path errors = Dir() / "stderr.txt";
  fs::create_directories(game);
  fs::create_directories(elsewhere);
  WriteAll(errors, "");
  if (c.setup != Setup::FullDisk) {
    Lay(c, game, elsewhere);
    SetModes(c, game, elsewhere);
  }
  if (root) ChownTree(Dir());

  const int status = RunInChild([&] { return PlayAndSave(c, game, elsewhere, errors); });
  ASSERT_EQ(status, 0) << "-1: crashed, -2: hung, 3: could not become a second user, 4: no game directory, "
                          "5: the files on the full disk could not be copied out";
  const std::string told = ReadAll(errors);
  const fs::path left = c.setup == Setup::FullDisk ? Dir() / "seen" : game;
  for (const GameFile& file : GameFiles()) {
    const fs::path name = left / file.relative;
    const fs::path target = TargetOf(c, left, elsewhere, file);
    SCOPED_TRACE(file.label);
    if (c.setup == Setup::LinkToAFile || c.setup == Setup::LinkIntoAnotherDirectory) {
      EXPECT_TRUE(fs::is_symlink(name)) << "the link was replaced";
    }
    struct stat info {};
    ASSERT_EQ(lstat(target.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, c.mode) << std::oct << (info.st_mode & 07777);
    if (root) {
      EXPECT_EQ(info.st_uid, kPlayer);
    }
    chmod(target.c_str(), 0600);  // readable for the check even when the test is not root
    const std::string bytes = ReadAll(target);
    EXPECT_EQ(c.remains == Remains::New ? IsNew(file, bytes) : bytes == file.old, true)
        << (c.remains == Remains::New ? "the new version is not on disk" : "the old version was changed");
    const std::string named = name.filename().string();
    std::vector<std::string> lines;
    std::istringstream said(told);
    for (std::string line; std::getline(said, line);) {
      if (line.find(named) != std::string::npos) lines.push_back(line);
    }
    if (c.told == nullptr) {
      EXPECT_TRUE(lines.empty()) << told;
    } else {
      ASSERT_EQ(lines.size(), 1u) << told;
      EXPECT_NE(lines[0].find(c.told), std::string::npos) << lines[0];
    }
    for (const fs::path& dir : {name.parent_path(), target.parent_path()}) {
      EXPECT_FALSE(fs::exists(dir / std::string(".").append(target.filename().string()).append(".vordex-tmp"))) << dir;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllThreeFiles, PlayerFiles,
    testing::Values(FileCase{"ReadOnlyFile", Setup::ReadOnlyFile, 0444, Remains::Old, "cannot save"},
                    FileCase{"UnreadableFile", Setup::UnreadableFile, 0000, Remains::Old, "cannot read"},
                    FileCase{"PrivateFile", Setup::PrivateFile, 0600, Remains::New, nullptr},
                    FileCase{"LinkToAFile", Setup::LinkToAFile, 0640, Remains::New, nullptr},
                    FileCase{"LinkIntoAnotherDirectory", Setup::LinkIntoAnotherDirectory, 0604, Remains::New, nullptr},
                    FileCase{"ReadOnlyDirectory", Setup::ReadOnlyDirectory, 0644, Remains::Old, "cannot save"},
                    FileCase{"FullDisk", Setup::FullDisk, 0644, Remains::New, "cannot save"},
                    FileCase{"FileOfThePlayerSavedByRoot", Setup::FileOfThePlayerSavedByRoot, 0640, Remains::New,
                             nullptr}),
    [](const testing::TestParamInfo<FileCase>& param) { return std::string(param.param.label); });

}  // namespace
