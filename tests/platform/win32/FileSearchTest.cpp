// The file search on Win32 over a real folder: our own wildcard (no match
// through a short 8.3 name), regular files only, sorted, and a drive that does
// not exist.
#include "platform/FileSearch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/Files.h"
#include "testing/TempDirectory.h"

namespace {

namespace fs = std::filesystem;

[[nodiscard]] std::vector<std::string> AllMatches(const std::string& pattern) {
  std::vector<std::string> names;
  FileSearch search;
  if (!search.Start(pattern)) return names;
  do {
    names.push_back(search.Name());
  } while (search.Next());
  return names;
}

TEST(FileSearchWin32, FindsRegularFilesByOurWildcardInOrder) {
  TempDirectory dir;
  for (const char* name : {"b.jpg", "A.JPG", "photo.jpeg", "c.jpg.txt", "706065.jpg"}) WriteBytes(name, Bytes(1));
  fs::create_directory("folder.jpg");
  fs::create_directory("pics");
  WriteBytes("pics/inner.jpg", Bytes(1));
  EXPECT_EQ(AllMatches("*.jpg"), (std::vector<std::string>{"706065.jpg", "A.JPG", "b.jpg"}));
  EXPECT_EQ(AllMatches("pics\\*.jpg"), std::vector<std::string>{"inner.jpg"});
  EXPECT_EQ(AllMatches(".\\?.jpg"), (std::vector<std::string>{"A.JPG", "b.jpg"}));
  EXPECT_TRUE(AllMatches("*.png").empty());
  EXPECT_TRUE(AllMatches("nowhere\\*.jpg").empty());
}

TEST(FileSearchWin32, ADriveIsTheRealOne) {
  ASSERT_TRUE(FileSearch::DriveDirectory('c'));
  EXPECT_EQ(*FileSearch::DriveDirectory('c'), "C:\\");
  EXPECT_FALSE(FileSearch::DriveDirectory('1'));
  // The build's Wine prefix maps no drive M, as on most machines.
  EXPECT_FALSE(FileSearch::DriveDirectory('m'));
  FileSearch search;
  EXPECT_FALSE(search.Start("m:\\*.jpg"));
}

}  // namespace
