// A link to the player's own file, planted among the game's files by another
// user in a directory others may write to (a sticky /tmp-like folder). The game
// follows a link only where the kernel's protection of such directories would,
// at every link of a chain and for reads as for writes; a link it does not
// follow, and what it points to, are left alone, and it says why, once per
// file. The saves run as a second user, as the player would run them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/Glass.h"
#include "game/Snapshot.h"
#include "records/Records.h"
#include "testing/TempDirTest.h"
#include "tests/hardening/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// The player, and a user who is neither the player nor root.
constexpr uid_t kPlayer = 65534;
constexpr gid_t kPlayerGroup = 65534;
constexpr uid_t kStranger = 65533;
constexpr const char* kNotes = "the player's notes\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

enum class GameDirectory { Shared, PlayersOwn };

struct LinkCase {
  const char* label;
  GameDirectory where;
  uid_t linkOwner;
  bool throughAnotherLink;  // the player's link to a link of linkOwner's in the same directory
  bool followed;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.label; }

class SharedDirectoryLinks : public TempDirTest, public testing::WithParamInterface<LinkCase> {
 protected:
  // shared/ (root's, 1777) and home/ (the player's, 0700) with a file of
  // notes per game file; home/game/ the player's own game directory (0755).
  void SetUp() override {
    TempDirTest::SetUp();
    ASSERT_EQ(chmod(Dir().c_str(), 0755), 0);
    fs::create_directories(Home() / "game");
    fs::create_directory(Dir() / "shared");
    ASSERT_EQ(chmod((Dir() / "shared").c_str(), 01777), 0);
    ASSERT_EQ(chmod(Home().c_str(), 0700), 0);
  }

  [[nodiscard]] fs::path Home() const { return Dir() / "home"; }
  [[nodiscard]] fs::path Game(const LinkCase& c) const {
    return c.where == GameDirectory::Shared ? Dir() / "shared" : Home() / "game";
  }
  [[nodiscard]] static fs::path Target(const std::string& file) { return "notes-of-" + file; }

  void Plant(const LinkCase& c, const std::string& file) {
    const fs::path target = Home() / Target(file);
    std::ofstream(target) << kNotes;
    ASSERT_EQ(lchown(target.c_str(), kPlayer, kPlayerGroup), 0);
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    const fs::path link = Game(c) / file;
    if (c.throughAnotherLink) {
      const fs::path hop = Game(c) / ("hop-" + file);
      fs::create_symlink(target, hop);
      ASSERT_EQ(lchown(hop.c_str(), c.linkOwner, c.linkOwner), 0);
      fs::create_symlink(hop.filename(), link);
      ASSERT_EQ(lchown(link.c_str(), kPlayer, kPlayerGroup), 0);
    } else {
      fs::create_symlink(target, link);
      ASSERT_EQ(lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    }
  }
};

// As a game does with its two files in the current directory: the table
// loaded, a result added and saved, saved again at the end; the snapshot
// loaded at the first tick and saved on two tenth ticks.
int PlayAndSave(const fs::path& game, const fs::path& errors) {
  if (!BecomeUser(kPlayer, kPlayerGroup)) return 3;
  if (!std::freopen(errors.c_str(), "w", stderr) || chdir(game.c_str()) != 0) return 4;
  {
    CRecords records;
    records.AddRecord(5000, 12, 34, "NEW");
    CGlass glass(80, 50);
    LoadSnapshot(glass);
    glass.SetCell(3, 49, GlassCell{0x00FF00, 1, 0});
    SaveSnapshot(glass);
    SaveSnapshot(glass);
  }
  return std::fflush(stderr) == 0 ? 0 : 5;
}

TEST_P(SharedDirectoryLinks, AreFollowedOnlyWhereTheKernelWouldFollowThem) {
  const LinkCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "needs root: links of other users";
  const std::vector<std::string> files{kRecordsFile, kSnapshotFile};
  for (const std::string& file : files) Plant(c, file);
  ASSERT_EQ(lchown(Home().c_str(), kPlayer, kPlayerGroup), 0);
  ASSERT_EQ(lchown((Home() / "game").c_str(), kPlayer, kPlayerGroup), 0);
  const fs::path errors = Dir() / "stderr.txt";
  std::ofstream(errors) << "";
  ASSERT_EQ(lchown(errors.c_str(), kPlayer, kPlayerGroup), 0);

  ASSERT_EQ(RunInChild([&] { return PlayAndSave(Game(c), errors); }), 0)
      << "-1: crashed, -2: hung, 3: could not become the player, 4: no game directory";

  const std::string told = ReadAll(errors);
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const fs::path link = Game(c) / file;
    ASSERT_TRUE(fs::is_symlink(link)) << "the link stays";
    const std::string bytes = ReadAll(Home() / Target(file));
    if (c.followed) {
      EXPECT_EQ(bytes.size(), file == kRecordsFile ? 308u : 48'000u) << "the target holds the new file";
    } else {
      EXPECT_EQ(bytes, kNotes) << "the target is left alone";
    }
    std::vector<std::string> lines;
    std::istringstream said(told);
    for (std::string line; std::getline(said, line);) {
      if (line.find(file) != std::string::npos) lines.push_back(line);
    }
    if (c.followed) {
      EXPECT_TRUE(lines.empty()) << told;
    } else {
      ASSERT_EQ(lines.size(), 1u) << told;
      EXPECT_EQ(lines[0], "vordex: " + file +
                              " is a link of another user in a directory others may write to; it is not followed, "
                              "and neither it nor its target is read or saved");
    }
  }
  for (const fs::path& dir : {Game(c), Home()}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_FALSE(entry.path().filename().string().ends_with(".vordex-tmp")) << entry.path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    GameFiles, SharedDirectoryLinks,
    testing::Values(LinkCase{"PlantedInASharedDirectory", GameDirectory::Shared, kStranger, false, false},
                    LinkCase{"PlayersOwnLinkInASharedDirectory", GameDirectory::Shared, kPlayer, false, true},
                    LinkCase{"TheSharedDirectorysOwnersLink", GameDirectory::Shared, 0, false, true},
                    LinkCase{"AnotherUsersLinkInThePlayersOwnDirectory", GameDirectory::PlayersOwn, kStranger, false,
                             true},
                    LinkCase{"PlayersOwnLinkToAPlantedOne", GameDirectory::Shared, kStranger, true, false}),
    [](const testing::TestParamInfo<LinkCase>& param) { return std::string(param.param.label); });

}  // namespace
