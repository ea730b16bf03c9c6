// The document's files: opened for reading only (nothing read, nothing
// changed), saved as an empty file, titled by the file's name.
#include "app/win32/VordexMFCDoc.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/TempDirectory.h"

namespace {

TEST(VordexMFCDoc, OpeningTakesTheNameAndLeavesTheFileAsItWas) {
  // Files are made under dir.Path() and then opened by their bare names, so these tests count on
  // the temporary directory being the current one.
  TempDirectory dir;
  { std::ofstream(dir.Path() / "game.vdx") << "kept"; }
  CVordexMFCDoc document;
  std::vector<std::string> titles;
  // Registered before OnNewDocument, so that "Untitled" is recorded as the first title.
  document.OnTitleChanged([&titles](const std::string& title) { titles.push_back(title); });
  document.OnNewDocument();
  ASSERT_TRUE(document.OnOpenDocument("game.vdx"));
  EXPECT_EQ(document.Title(), "game.vdx");
  EXPECT_EQ(std::filesystem::path(document.PathName()), std::filesystem::absolute("game.vdx"));
  // Four bytes are the length of "kept"; an open that truncated the file would leave 0.
  EXPECT_EQ(std::filesystem::file_size("game.vdx"), 4u);
  EXPECT_EQ(titles, (std::vector<std::string>{"Untitled", "game.vdx"}));
}

TEST(VordexMFCDoc, WhatCannotBeOpenedChangesNothing) {
  TempDirectory dir;
  std::filesystem::create_directory("folder");
  CVordexMFCDoc document;
  document.OnNewDocument();
  // A missing file, a folder, a missing folder and an empty path. Title and path are checked after
  // the loop, so a change made by one of them shows unless a later one undoes it.
  for (const char* path : {"missing.vdx", "folder", "no\\such\\folder\\x.vdx", ""}) {
    EXPECT_FALSE(document.OnOpenDocument(path)) << path;
  }
  EXPECT_EQ(document.Title(), "Untitled");
  EXPECT_EQ(document.PathName(), "");
}

TEST(VordexMFCDoc, SavingWritesAnEmptyFileUnderAUnicodeName) {
  TempDirectory dir;
  { std::ofstream(dir.Path() / "old.vdx") << "old bytes"; }
  CVordexMFCDoc document;
  ASSERT_TRUE(document.OnSaveDocument("Игра.vdx"));
  EXPECT_EQ(document.Title(), "Игра.vdx");
  // The u8 literal hands the name to path as UTF-8, whatever the code page.
  EXPECT_EQ(std::filesystem::file_size(std::filesystem::path(u8"Игра.vdx")), 0u);
  ASSERT_TRUE(document.OnSaveDocument("old.vdx"));
  EXPECT_EQ(std::filesystem::file_size("old.vdx"), 0u);
  EXPECT_FALSE(document.OnSaveDocument("no\\such\\folder\\x.vdx"));
  // The failed save must leave the title of the last one that worked.
  EXPECT_EQ(document.Title(), "old.vdx");
}

}  // namespace
