// The buffered output file on real files: what reaches the file when, and the
// create-new open that leaves an existing file alone.
#include "platform/OutputFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/TempDirectory.h"

namespace {

[[nodiscard]] std::string Slurp(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr std::size_t kBuffer = 256;

TEST(OutputFile, BytesReachTheFileWhenTheBufferFillsOrIsFlushed) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;
    bool flush;
    std::size_t seenBeforeClose;  // at least this many bytes are in the file before it is closed
                                  // (stdio may keep less than a buffer's worth of a long write)
    bool allHeld;                 // nothing is in the file before it is closed
  };
  const std::string big(3 * kBuffer + 5, 'b');
  const std::string most(kBuffer - 56, 'm');
  const Case cases[] = {
      {"short writes stay in the buffer", {"abc", "\n", "def"}, false, 0, true},
      {"a flush sends them", {"abc", "\n", "def"}, true, 7, false},
      {"writes past the buffer send the first ones", {most, most}, false, most.size(), false},
      {"a write larger than the buffer goes out", {"x", big, "y"}, false, 1 + big.size() - kBuffer, false},
      {"binary bytes go as they are", {std::string("\0\r\n\x1A\xFF", 5)}, true, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDirectory dir;
    OutputFile::Opened opened = OutputFile::Open("out", OutputFile::Mode::Replace, kBuffer);
    ASSERT_TRUE(opened.file) << opened.error;
    std::string all;
    for (const std::string& bytes : c.writes) {
      ASSERT_TRUE(opened.file->Write(bytes));
      all += bytes;
    }
    if (c.flush) {
      ASSERT_TRUE(opened.file->Flush());
    }
    const std::string before = Slurp("out");
    if (c.allHeld) {
      EXPECT_EQ(before, "");
    }
    EXPECT_GE(before.size(), c.seenBeforeClose);
    EXPECT_EQ(before, all.substr(0, before.size())) << "what is out is the start, in order";
    EXPECT_TRUE(opened.file->Close());
    EXPECT_EQ(Slurp("out"), all);
  }
}

TEST(OutputFile, OpensNewOrReplacingAsAsked) {
  TempDirectory dir;
  std::ofstream("kept", std::ios::binary) << "old";
  const OutputFile::Opened refused = OutputFile::Open("kept", OutputFile::Mode::New, kBuffer);
  EXPECT_FALSE(refused.file);
  EXPECT_EQ(refused.error, EEXIST);
  EXPECT_EQ(Slurp("kept"), "old");

  OutputFile::Opened replacing = OutputFile::Open("kept", OutputFile::Mode::Replace, kBuffer);
  ASSERT_TRUE(replacing.file);
  EXPECT_EQ(Slurp("kept"), "") << "emptied at the open";
  replacing.file.reset();

  OutputFile::Opened fresh = OutputFile::Open("fresh", OutputFile::Mode::New, kBuffer);
  ASSERT_TRUE(fresh.file);
  ASSERT_TRUE(fresh.file->Write("new"));
  fresh.file.reset();
  EXPECT_EQ(Slurp("fresh"), "new") << "the buffer goes out when the file is dropped";

  EXPECT_EQ(OutputFile::Open("no/such/dir/f", OutputFile::Mode::New, kBuffer).error, ENOENT);
}

}  // namespace
