/*
 * Tests LineReader on the bytes a text file can hold: CR LF, LF and lone CR endings, Ctrl-Z either
 * ending the text or read as a byte, lines cut to a length limit, lines that straddle a read,
 * files other nodes hold or replace, and entries it must refuse. Each case is written into a
 * scratch drive and read through read_lines. That helper also checks that batched reads with
 * next_lines give the same lines, so every expectation covers both ways of reading. The random
 * test takes File::read_line as the reference for the text.
 */
#include "platform/line_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "platform/fault.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// One line as the reader gives it, copied out of its buffer: `ended` is false for a last line that
// runs to the end of the file without an ending, and `cut` is true when the line was longer than
// the limit.
struct Read {
  std::string text;
  bool ended, cut;
  bool operator==(const Read&) const = default;
};

// Lets gtest print a Read when a comparison fails; the text is shown as is, between quotes.
std::ostream& operator<<(std::ostream& out, const Read& r) {
  return out << "{\"" << r.text << "\", " << r.ended << ", " << r.cut << "}";
}

// Every line, read one by one (batch 0), or `batch` at a time, each batch
// copied only once all of it is given, since its lines stay valid together.
std::vector<Read> read_lines_by(std::string_view path, LineReader::Options options, size_t batch) {
  LineReader reader = LineReader::open(path, options);
  std::vector<Read> lines;
  LineReader::Line line;
  // Only batch 0 takes this loop; for it the batch loop below is skipped, since its condition is
  // false.
  if (batch == 0)
    while (reader.next(line)) lines.push_back({std::string(line.text), line.ended, line.cut});
  std::vector<LineReader::Line> given(batch);
  // next_lines fills the first n entries of `given`, and a result of 0 ends the reading.
  while (batch > 0)
    if (const size_t n = reader.next_lines(given); n > 0) {
      for (size_t k = 0; k < n; ++k)
        lines.push_back({std::string(given[k].text), given[k].ended, given[k].cut});
    } else {
      break;
    }
  return lines;
}

// The lines read one by one; read in batches of any size they are the same.
std::vector<Read> read_lines(std::string_view path, LineReader::Options options = {}) {
  const std::vector<Read> lines = read_lines_by(path, options, 0);
  // Batches of one line, of a few lines, and of more lines than the short cases hold.
  for (size_t batch : {1, 3, 64})
    EXPECT_EQ(read_lines_by(path, options, batch), lines) << path << " in batches of " << batch;
  return lines;
}

TEST(LineReader, ReadsEveryLineEndingAndTellsAnUnendedLast) {
  testing::ScratchDrive drive;
  struct Case {
    std::string bytes;
    CtrlZ ctrl_z;
    std::vector<Read> lines;
  } cases[] = {
      {"a\r\nb\r\n", CtrlZ::EndsText, {{"a", true, false}, {"b", true, false}}},
      {"a\nb\n", CtrlZ::EndsText, {{"a", true, false}, {"b", true, false}}},
      {"a\rb", CtrlZ::EndsText, {{"a", true, false}, {"b", false, false}}},
      {"a\r\n\nb  \r\n",
       CtrlZ::EndsText,
       {{"a", true, false}, {"", true, false}, {"b  ", true, false}}},
      {"a\r\r\n", CtrlZ::EndsText, {{"a", true, false}, {"", true, false}}},
      {"a\r\nb\r\n\x1agarbage", CtrlZ::EndsText, {{"a", true, false}, {"b", true, false}}},
      {"a\x1a"
       "b",
       CtrlZ::EndsText,
       {{"a", true, false}}},
      {"", CtrlZ::EndsText, {}},
      {"\x1a", CtrlZ::EndsText, {}},
      // A log's Ctrl-Z is a byte like any other: what follows it is read.
      {"a\r\n\x1agarbage\r\nc\r\npart",
       CtrlZ::IsText,
       {{"a", true, false},
        {"\x1agarbage", true, false},
        {"c", true, false},
        {"part", false, false}}},
      {"\x1a", CtrlZ::IsText, {{"\x1a", false, false}}},
  };
  // A lone CR ends a line just as LF and CR LF do, so "a\r\r\n" gives "a" and then an empty line.
  // Under EndsText, a line stopped by Ctrl-Z still counts as ended, and nothing after the Ctrl-Z
  // is read.
  for (const Case& c : cases) {
    drive.write("T.TXT", c.bytes);
    // The Ctrl-Z rule is the first option; the other options keep their defaults here.
    EXPECT_EQ(read_lines("T.TXT", {c.ctrl_z}), c.lines) << c.bytes;
  }
}

TEST(LineReader, ReadsAsFilesDoWhateverTheBytes) {
  testing::ScratchDrive drive;
  // A fixed seed gives the same bytes on every run, so a failing round can be repeated.
  std::mt19937 random(17);
  // CR, LF and Ctrl-Z (26) beside ordinary bytes, so endings and Ctrl-Z meet in many combinations.
  const char alphabet[] = {'\r', '\n', 26, 'x', 'y', ' '};
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    // The first 250 rounds stay under 40 bytes; the last 50 run up to 299,999 bytes, so they reach
    // past a 128 kB read.
    const size_t length = random() % (round < 250 ? 40 : 300000);
    for (size_t i = 0; i < length; ++i) bytes += alphabet[random() % sizeof alphabet];
    drive.write("R.TXT", bytes);
    std::vector<std::string> expected;
    // read_line gives only the text, so only texts are compared.
    File file = File::open("R.TXT", OpenMode::ReadShared);
    while (!file.at_end()) expected.push_back(file.read_line());
    file.close();
    std::vector<std::string> got;
    for (const Read& r : read_lines("R.TXT")) got.push_back(r.text);
    ASSERT_EQ(got, expected) << "round " << round;
  }
}

TEST(LineReader, CutsLongLinesAndKeepsItsPlaceAcrossItsBuffer) {
  testing::ScratchDrive drive;
  // The CR of the first line ends the first 128 kB read, its LF begins the next.
  const std::string first(128 * 1024 - 1, 'x');
  // After it come a line longer than 128 kB, a line ended by a lone CR, and a last line with no
  // ending.
  const std::string bytes = first + "\r\n" + "short\r\n" + std::string(300000, 'y') + "\r\n" +
                            std::string(100, 'z') + "\r" + "tail" + std::string(200, 't');
  drive.write("LONG.TXT", bytes);
  // With the default options nothing here is cut, so the default limit is at least 300000 bytes.
  EXPECT_EQ(read_lines("LONG.TXT"),
            (std::vector<Read>{{first, true, false},
                               {"short", true, false},
                               {std::string(300000, 'y'), true, false},
                               {std::string(100, 'z'), true, false},
                               {"tail" + std::string(200, 't'), false, false}}));
  // With a limit of 80, each longer line keeps its first 80 bytes and the rest is skipped up to
  // its ending, so "short" still comes next. The unended tail is cut and still reports no ending.
  EXPECT_EQ(read_lines("LONG.TXT", {CtrlZ::IsText, 80}),
            (std::vector<Read>{{std::string(80, 'x'), true, true},
                               {"short", true, false},
                               {std::string(80, 'y'), true, true},
                               {std::string(80, 'z'), true, true},
                               {"tail" + std::string(76, 't'), false, true}}));
  // A cut line whose CR ends a read.
  drive.write("CR.TXT", std::string(128 * 1024 - 1, 'c') + "\r\nnext\r\n");
  // If the reader lost the CR seen at the end of the first read, the LF that opens the next read
  // would give an empty line before "next".
  EXPECT_EQ(read_lines("CR.TXT", {CtrlZ::IsText, 10}),
            (std::vector<Read>{{std::string(10, 'c'), true, true}, {"next", true, false}}));
}

TEST(LineReader, TakesNoLockAndMeetsNone) {
  testing::ScratchDrive drive;
  drive.write("VK-USER.STR", "07-04-2026\r\nANN,1\r\n");
  {
    // A node sorting the file holds it exclusively; the reader still reads.
    File held = File::open("VK-USER.STR", OpenMode::ReadExclusive);
    // The name in lowercase still reaches the file written as VK-USER.STR.
    EXPECT_EQ(read_lines("vk-user.str").size(), 2u);
  }
  LineReader reader = LineReader::open("VK-USER.STR");
  LineReader::Line line;
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.text, "07-04-2026");
  // While it reads, a node takes the file exclusively and replaces it; the
  // reader goes on in the version it opened.
  File writer = File::open("VK-USER.STR", OpenMode::ReadExclusive);
  // replace_file puts a new file in place while the reader keeps the file it opened; the exclusive
  // hold is dropped before reading on.
  replace_file("VK-USER.STR", "07-05-2026\r\nBOB,9\r\n");
  writer.close();
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line.text, "ANN,1");
  // The version it opened has two lines, so the reader ends there and never sees BOB.
  EXPECT_FALSE(reader.next(line));
  // A new open gets the replacement.
  EXPECT_EQ(read_lines("VK-USER.STR")[1].text, "BOB,9");
}

TEST(LineReader, RefusesWhatIsNoRegularFileWithoutWaiting) {
  testing::ScratchDrive drive;
  drive.mkdir("DIR");
  // Opening a named pipe for reading can block until a writer comes, so this case would hang the
  // test if the reader opened it before refusing.
  ASSERT_EQ(::mkfifo(drive.host("PIPE").c_str(), 0600), 0);
  drive.write("BIG.TXT", std::string(100, 'b'));
  struct Case {
    const char* path;
    int code;
    // -1 where size is not at issue; for BIG.TXT, 99 makes its 100 bytes one too many.
    std::int64_t max_bytes;
  } cases[] = {{"MISSING.TXT", kFileNotFound, -1},
               {"NODIR\\X.TXT", kPathNotFound, -1},
               {"DIR", kAccessDenied, -1},
               {"PIPE", kAccessDenied, -1},
               {"BIG.TXT", kTooLarge, 99}};
  for (const Case& c : cases) {
    try {
      LineReader::open(c.path, {CtrlZ::EndsText, kMaxLineBytes, c.max_bytes});
      // Reached only when open returns instead of throwing.
      ADD_FAILURE() << c.path << " opened";
    } catch (const Fault& f) {
      EXPECT_EQ(f.code(), c.code) << c.path << ": " << f.what();
      // The message must name the path as it was given, DOS form included.
      EXPECT_NE(std::string(f.what()).find(c.path), std::string::npos) << f.what();
    }
  }
}

}  // namespace
}  // namespace vk
