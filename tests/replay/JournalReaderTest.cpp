/*
 * Reads journals from strings through JournalReader and writes real files through JournalWriter.
 * The reader takes the header first, in a fixed order, then hands out body lines until none is
 * left, and a fault anywhere arrives as a JournalError naming its line. The writer holds lines in
 * a buffer, so its tests pass in a clock they move by hand and look at the file between writes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "replay/Base64.h"
#include "replay/JournalReader.h"
#include "replay/JournalWriter.h"
#include "testing/TempDirectory.h"

namespace {

constexpr const char* kHeader =
    "vordex-journal 1\n"
    "file save1.vdx -\n"
    "file records.dat AAE=\n"
    "seed 77\n"
    "settings 1 9\n"
    "period 5\n"
    "height 1000\n"
    "player 2\n";

// Reads the header and every line; the error's text, or "" when all was read.
std::string ReadAll(const std::string& journal) {
  // ReadHeader has to run before Next. The lines themselves are dropped, since only the error text
  // is compared.
  std::istringstream in(journal);
  JournalReader reader(in);
  try {
    static_cast<void>(reader.ReadHeader());
    while (reader.Next()) {
    }
    return "";
  } catch (const JournalError& error) {
    return error.what();
  }
}

TEST(JournalReader, TheHeaderSaysHowTheGameStarts) {
  std::istringstream in(std::string("# a note\n\n") + kHeader + "t 1\r\n# more\nk -\n");
  JournalReader reader(in);
  const JournalHeader header = reader.ReadHeader();
  ASSERT_EQ(header.files.size(), 2u);
  EXPECT_EQ(header.files[0].name, "save1.vdx");
  // A '-' means there is no such file, which is kept apart from a file of no bytes.
  EXPECT_FALSE(header.files[0].bytes);
  EXPECT_EQ(header.files[1].bytes, std::string("\0\x01", 2));
  EXPECT_EQ(header.seed, 77u);
  EXPECT_EQ(header.allLevel, 1);
  EXPECT_EQ(header.levelNumber, 9);
  EXPECT_EQ(header.period, 5);
  EXPECT_EQ(header.clientHeight, 1000);
  EXPECT_EQ(header.player, 2);
  EXPECT_EQ(reader.Next()->kind, LineKind::Tick);
  const std::optional<JournalLine> key = reader.Next();
  EXPECT_EQ(key->kind, LineKind::Key);
  EXPECT_EQ(key->number, 13) << "notes and blank lines count as lines";
  EXPECT_FALSE(reader.Next());
}

TEST(JournalReader, ABadJournalNamesTheLineItFailsOn) {
  const std::string header = kHeader;
  // 48'000 bytes is the largest snapshot taken. Both sizes are multiples of three, so their base64
  // has no padding, and at about 64,000 characters both lines stay below the limit of 131072
  // bytes: only the count of decoded bytes tells them apart.
  const std::string wholeSnapshot = "file save1.vdx " + EncodeBase64(std::string(48'000, '\x01')) + "\n";
  const std::string longSnapshot = "file save1.vdx " + EncodeBase64(std::string(48'003, '\x01')) + "\n";
  const std::string afterSnapshot = header.substr(header.find("file records"));
  const struct {
    const char* label;
    std::string journal;
    std::string error;
  } cases[] = {
      {"empty", "", "line 1: not a Big Vordex journal (it does not start with 'vordex-journal VERSION')"},
      {"another file", "\x89PNG\r\n\x1a\n",
       "line 1: not a Big Vordex journal (it does not start with 'vordex-journal VERSION')"},
      {"newer", "vordex-journal 2\nsomething new\n",
       "line 1: a journal of version 2, newer than this program reads (version 1)"},
      {"version 0", "vordex-journal 0\n", "line 1: there is no journal version 0"},
      {"garbled version", "vordex-journal one\n",
       "line 1: 'one' is not a number from 0 to 4294967295 (vordex-journal VERSION)"},
      {"header cut short", header.substr(0, header.find("period")),
       "line 6: the journal ends inside its header, before timer 1's period"},
      {"header cut inside a line", header.substr(0, header.find("period") + 4),
       "line 6: the journal is cut off inside this line (it has no end of line)"},
      {"header out of order", "vordex-journal 1\nfile records.dat -\nfile save1.vdx -\n",
       "line 2: the header wants the bytes of save1.vdx here, not of records.dat"},
      {"a call in the header", "vordex-journal 1\nfile save1.vdx -\nt 1\n",
       "line 3: the header wants a file's bytes ('file') here, not a timer message"},
      {"whole snapshot", "vordex-journal 1\n" + wholeSnapshot + afterSnapshot, ""},
      {"snapshot too long", "vordex-journal 1\n" + longSnapshot + afterSnapshot,
       "line 2: save1.vdx holds more than the 48000 bytes the game reads of it"},
      {"bad base64", "vordex-journal 1\nfile save1.vdx AAE*\n",
       "line 2: the bytes of save1.vdx do not decode as base64"},
      {"garbled body", header + "t 1\nk -\nk 0x100 left 0\n",
       "line 11: 'left' is not a number from 0 to 4294967295 (k MESSAGE KEYCODE DATA|-)"},
      {"body cut inside a line", header + "t 1\nk",
       "line 10: the journal is cut off inside this line (it has no end of line)"},
      {"huge line", header + "t 1\n" + std::string(200'000, 'x') + "\n", "line 10: longer than 131072 bytes"},
      {"a NUL", header + std::string("t 1\0\n", 5), "line 9: '1?' is not a number from 1 to 2 (t ID)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.journal), c.error) << c.label;
}

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(JournalWriter, WritesThroughABufferThatGoesOutEverySecond) {
  TempDirectory dir;
  int64_t now = 0;
  // The clock is captured by reference, so setting now moves the writer's time; now is declared
  // first and outlives the writer.
  auto [writer, error] = JournalWriter::Open("j", JournalWriter::Mode::Replace, [&now] { return now; });
  ASSERT_TRUE(writer) << error;
  writer->Write("t 1");
  now = 999;
  writer->Write("k -");
  EXPECT_EQ(Slurp("j"), "") << "held in the buffer";
  now = 1000;
  // The line that finds the second over goes out together with those held before it.
  writer->Write("h 500");
  EXPECT_EQ(Slurp("j"), "t 1\nk -\nh 500\n") << "a second after the last flush";
  now = 1500;
  writer->Write("r 1 1");
  // Only 500 ms have passed since the last flush, so it is the destruction of the writer that puts
  // out the last line.
  writer.reset();
  EXPECT_EQ(Slurp("j"), "t 1\nk -\nh 500\nr 1 1\n") << "and at the end";
}

TEST(JournalWriter, ANewJournalLeavesAFileOfItsNameAlone) {
  TempDirectory dir;
  std::ofstream("j") << "kept";
  const JournalWriter::Opened refused = JournalWriter::Open("j", JournalWriter::Mode::New);
  EXPECT_FALSE(refused.writer);
  EXPECT_FALSE(refused.error.empty());
  EXPECT_EQ(Slurp("j"), "kept");
  EXPECT_FALSE(JournalWriter::Open("no/such/dir/j").writer);
}

// On Linux /dev/full opens like a file but fails each write for lack of space. The first line only
// enters the buffer; the flush at 2000 fails and is reported, and neither the later write nor the
// destruction may report again.
TEST(JournalWriter, AFailedWriteEndsTheJournalOnce) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fill";
  int64_t now = 0;
  auto [writer, error] = JournalWriter::Open("/dev/full", JournalWriter::Mode::Replace, [&now] { return now; });
  ASSERT_TRUE(writer) << error;
  // Capturing lasts until after the reset, so that a message from the final flush would be counted
  // too.
  testing::internal::CaptureStderr();
  writer->Write("t 1");
  now = 2000;
  writer->Write("k -");
  writer->Write("h 500");
  writer.reset();
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(reported.find("cannot write the journal '/dev/full'") != std::string::npos) << reported;
  // Looks for a second message from just past the first. Were there none at all, npos + 1 would
  // wrap to 0 and this would still pass, so the check before it is needed.
  EXPECT_EQ(reported.find("cannot write", reported.find("cannot write") + 1), std::string::npos) << "once";
}

}  // namespace
