/*
 * Tests of the file layer, each run against its own ScratchDrive: a test writes bytes through the
 * drive, works on them with File, copy_file, move_file, replace_host_file or delete_file under DOS
 * names in any letter case, and checks the result through the drive's read, exists and host. The
 * cases cover line ends and Ctrl-Z, reads across the 64 kB read buffer, the fault codes of missing
 * files and directories, flock sharing conflicts, whole replacement that keeps dates and
 * permissions, and moves across file systems.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/fault.h"
#include "tests/scratch.h"

namespace vk {
namespace {

// Opens deny-none, so a test may read a file it still holds open. It asks at_end before each
// read_line because a read past the end throws.
std::vector<std::string> read_all(std::string_view path) {
  File f = File::open(path, OpenMode::ReadShared);
  std::vector<std::string> lines;
  while (!f.at_end()) lines.push_back(f.read_line());
  return lines;
}

TEST(File, ReadsEveryLineEnding) {
  testing::ScratchDrive drive;
  // A lone CR ends a line, a last line needs no end, CR LF then LF gives one empty line, trailing
  // spaces stay, and a Ctrl-Z ends the text so the bytes after it are never read.
  struct Case {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\r\n\nb  \r\n", {"a", "", "b  "}},
      {"a\r\nb\r\n\x1a"
       "garbage",
       {"a", "b"}},
      {"", {}},
      {"\x1a", {}},
  };
  // One file is rewritten for every case, and its bytes are printed when a case fails.
  for (const Case& c : cases) {
    drive.write("T.TXT", c.bytes);
    EXPECT_EQ(read_all("T.TXT"), c.lines) << c.bytes;
  }
}

TEST(File, ReadsLinesAcrossItsBufferAndLongerThanIt) {
  testing::ScratchDrive drive;
  // The CR of the first line ends the first 64 kB read, its LF begins the next.
  std::vector<std::string> lines = {std::string(64 * 1024 - 1, 'x'), "after the pair",
                                    std::string(200 * 1000, 'y')};
  // lines[2] is 200000 bytes, three times the buffer, and still far below kMaxLineBytes (1048576),
  // so it must come back whole.
  std::string bytes = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\n";
  // Cases 0 to 1499 end with CR and 1500 to 2999 with LF, so CR-only and LF-only ends both fall
  // across buffer edges.
  for (int i = 0; i < 3000; ++i) {  // lines ended by CR alone, then by LF alone
    lines.push_back("line " + std::to_string(i));
    bytes += lines.back() + (i < 1500 ? "\r" : "\n");
  }
  // A final line without an end must still be returned.
  lines.push_back("no end");
  bytes += "no end";
  drive.write("LONG.TXT", bytes);
  EXPECT_EQ(read_all("LONG.TXT"), lines);
}

TEST(File, ReadPastTheEndIsAFault) {
  testing::ScratchDrive drive;
  drive.write("ONE.TXT", "only\r\n");
  // The lower-case name finds the entry written as ONE.TXT.
  File f = File::open("one.txt", OpenMode::ReadShared);
  EXPECT_EQ(f.read_line(), "only");
  EXPECT_THROW(f.read_line(), Fault);
}

TEST(File, WritesLinesWithCrLfUnderTheDosName) {
  testing::ScratchDrive drive;
  File f = File::open("NewFile.txt", OpenMode::WriteExclusive);
  f.write_line("one");
  f.write_line("two");
  // Writes are buffered, so the file is closed before the drive reads it. The name asked for in
  // mixed case is stored as NEWFILE.TXT.
  f.close();
  EXPECT_EQ(drive.read("NEWFILE.TXT"), "one\r\ntwo\r\n");
  // An append adds its text after the old bytes; it reaches the file only at close().
  File a = File::open("newfile.txt", OpenMode::AppendExclusive);
  a.write_line("three");
  a.close();
  EXPECT_EQ(drive.read("NEWFILE.TXT"), "one\r\ntwo\r\nthree\r\n");
}

TEST(File, MissingFileAndDirectoryFaultWithTheirCodes) {
  testing::ScratchDrive drive;
  try {
    File::open("NOPE.TXT", OpenMode::ReadExclusive);
    FAIL();
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), kFileNotFound);
  }
  try {
    // A missing directory gives kPathNotFound, not kFileNotFound.
    File::open("C:\\NODIR\\X.TXT", OpenMode::WriteExclusive);
    FAIL();
  } catch (const Fault& f) {
    EXPECT_EQ(f.code(), kPathNotFound);
  }
}

TEST(File, SharingModesConflictAtOnce) {
  testing::ScratchDrive drive;
  drive.write("S.TXT", "x\r\n");
  struct Case {
    OpenMode held, wanted;
    bool conflict;
  } cases[] = {
      {OpenMode::ReadExclusive, OpenMode::ReadShared, true},
      {OpenMode::ReadExclusive, OpenMode::ReadExclusive, true},
      {OpenMode::ReadShared, OpenMode::ReadShared, false},
      {OpenMode::ReadShared, OpenMode::WriteShared, false},
      {OpenMode::ReadShared, OpenMode::WriteExclusive, true},
      {OpenMode::AppendExclusive, OpenMode::ReadShared, true},
  };
  {
    // A conflicting writer never empties the file it could not lock.
    File held = File::open("S.TXT", OpenMode::ReadExclusive);
    // A write open empties the file, so the sharing check must come first; the read at the next
    // line proves nothing was cut.
    EXPECT_THROW(File::open("S.TXT", OpenMode::WriteExclusive), Fault);
    EXPECT_EQ(drive.read("S.TXT"), "x\r\n");
  }
  // flock conflicts between two opens of one file even inside one process, so a single test can
  // hold one mode and ask for another. By the header, modes 0 to 3 lock exclusively and 4 and 5
  // share, which gives this table's answers.
  for (const Case& c : cases) {
    File held = File::open("S.TXT", c.held);
    try {
      File second = File::open("S.TXT", c.wanted);
      EXPECT_FALSE(c.conflict);
    } catch (const Fault& f) {
      EXPECT_TRUE(c.conflict);
      EXPECT_EQ(f.code(), kSharingViolation);
    }
  }
}

TEST(File, BinaryReadsAtPositions) {
  testing::ScratchDrive drive;
  drive.write("B.BIN", "0123456789");
  File f = File::open("B.BIN", OpenMode::Binary);
  EXPECT_EQ(f.size(), 10);
  // Only 3 bytes lie past offset 7 of 10, so asking for 80 returns those 3 and does not fault.
  EXPECT_EQ(f.read_at(7, 80), "789");
  // Binary mode creates a missing file empty.
  File g = File::open("NEW.BIN", OpenMode::Binary);  // created empty
  EXPECT_EQ(g.size(), 0);
}

TEST(FileExists, TrueOnlyForReadableFiles) {
  testing::ScratchDrive drive;
  drive.write("E.TXT", "x");
  drive.mkdir("ADIR");
  EXPECT_TRUE(file_exists("e.txt"));
  // An empty name, a missing file, a directory and a name on drive Q: all give false, and none
  // throws.
  EXPECT_FALSE(file_exists(""));
  EXPECT_FALSE(file_exists("missing.txt"));
  EXPECT_FALSE(file_exists("ADIR"));
  EXPECT_FALSE(file_exists("Q:\\E.TXT"));
  // The whole name counts, as it does when the file is opened.
  std::string deep(90, 'd');
  drive.write(deep + "/ITEM.TXT", "x");
  EXPECT_TRUE(file_exists("C:\\" + deep + "\\ITEM.TXT"));
}

TEST(CopyFile, ReplacesWholeAndKeepsDateAndTime) {
  testing::ScratchDrive drive;
  drive.write("SRC.TXT", std::string(1025, 'a'));
  // Access and modify times are both set to 1000000000 seconds, so the copy's mtime can be checked
  // exactly.
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, drive.host("SRC.TXT").c_str(), times, 0);
  drive.write("dst.txt", "old contents");
  EXPECT_EQ(copy_file("SRC.TXT", "DST.TXT"), 0);
  // The existing lower-case dst.txt is replaced under its own host name; no second entry named
  // DST.TXT appears.
  EXPECT_EQ(drive.read("dst.txt"), std::string(1025, 'a'));  // kept its host name
  struct stat st;
  ASSERT_EQ(::stat(drive.host("dst.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);

  // An empty source copies to an empty destination.
  drive.write("EMPTY.TXT", "");
  EXPECT_EQ(copy_file("EMPTY.TXT", "E2.TXT"), 0);
  EXPECT_EQ(drive.read("E2.TXT"), "");
}

// A copy and a move check their two names in the same way.
TEST(CopyFile, CopyAndMoveReportCodesAndNeverThrow) {
  // Each function gets a fresh drive, so the first one's results cannot hide the second's.
  for (auto place : {copy_file, move_file}) {
    testing::ScratchDrive drive;
    drive.write("SRC.TXT", "x");
    EXPECT_EQ(place("MISSING.TXT", "D.TXT"), kFileNotFound);
    EXPECT_FALSE(drive.exists("D.TXT"));
    // A destination in a missing directory reports kFileNotFound, while a source in one reports
    // kPathNotFound below.
    EXPECT_EQ(place("SRC.TXT", "C:\\NODIR\\D.TXT"), kFileNotFound);
    EXPECT_EQ(place("", "D.TXT"), kFileNotFound);
    EXPECT_EQ(place("C:\\NODIR\\S.TXT", "D.TXT"), kPathNotFound);
    // No failed call touched the source.
    EXPECT_EQ(drive.read("SRC.TXT"), "x");
  }
}

TEST(CopyFile, DenyNoneReadersDoNotBlock) {
  testing::ScratchDrive drive;
  drive.write("SRC.TXT", "x");
  File held = File::open("SRC.TXT", OpenMode::ReadShared);
  drive.write("LOCKED.TXT", "keep");
  File locked = File::open("LOCKED.TXT", OpenMode::ReadShared);
  // The readers hold shared locks, and replacing the destination while one of them is open still
  // succeeds.
  EXPECT_EQ(copy_file("SRC.TXT", "LOCKED.TXT"), 0);  // deny-none readers do not block
}

TEST(MoveFile, PutsTheSourceInPlaceWithItsDateAndTheDestinationsPermissions) {
  testing::ScratchDrive drive;
  drive.write("SRC.TXT", std::string(1025, 'a'));
  struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
  ::utimensat(AT_FDCWD, drive.host("SRC.TXT").c_str(), times, 0);
  drive.write("dst.txt", "old contents");
  ::chmod(drive.host("dst.txt").c_str(), 0640);
  EXPECT_EQ(move_file("src.txt", "DST.TXT"), 0);
  EXPECT_FALSE(drive.exists("SRC.TXT"));
  EXPECT_EQ(drive.read("dst.txt"), std::string(1025, 'a'));  // kept its host name
  struct stat st;
  ASSERT_EQ(::stat(drive.host("dst.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mtime, 1000000000);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Into another directory, under a name that is new there.
  drive.write("T.TXT", "t");
  drive.mkdir("SUB");
  // Lower-case directory and file names land as SUB/NEW.TXT.
  EXPECT_EQ(move_file("T.TXT", "C:\\sub\\new.txt"), 0);
  EXPECT_EQ(drive.read("SUB/NEW.TXT"), "t");
  EXPECT_FALSE(drive.exists("T.TXT"));
}

TEST(MoveFile, AHeldDestinationLeavesBothFiles) {
  testing::ScratchDrive drive;
  drive.write("SRC.TXT", "new");
  // A destination another process holds exclusively is not replaced.
  drive.write("HELD.TXT", "old");
  // The lock is taken directly with flock, outside the layer, as another process would; move_file
  // must give up with kSharingViolation and leave both files.
  int fd = ::open(drive.host("HELD.TXT").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(move_file("SRC.TXT", "HELD.TXT"), kSharingViolation);
  ::close(fd);
  EXPECT_EQ(drive.read("HELD.TXT"), "old");
  EXPECT_EQ(drive.read("SRC.TXT"), "new");
  // Once the lock is released, the same move succeeds.
  EXPECT_EQ(move_file("SRC.TXT", "HELD.TXT"), 0);
  EXPECT_EQ(drive.read("HELD.TXT"), "new");
}

TEST(MoveFile, CopiesAcrossFileSystems) {
  testing::ScratchDrive drive;
  char tmpl[] = "/dev/shm/vk-move-XXXXXX";
  struct stat here, there;
  // /dev/shm serves as a second file system; when it is missing or shares the drive's device, the
  // test is skipped and leaves nothing behind.
  if (::mkdtemp(tmpl) == nullptr) GTEST_SKIP() << "no /dev/shm here";
  std::string other = tmpl;
  if (::stat(drive.root().c_str(), &here) != 0 || ::stat(other.c_str(), &there) != 0 ||
      here.st_dev == there.st_dev) {
    std::filesystem::remove_all(other);
    GTEST_SKIP() << "/dev/shm is on the same file system as " << drive.root();
  }
  ::setenv("VKMENU_DRIVE_D", other.c_str(), 1);
  drive.write("SRC.TXT", "across");
  EXPECT_EQ(move_file("SRC.TXT", "D:\\DST.TXT"), 0);
  EXPECT_FALSE(drive.exists("SRC.TXT"));
  std::ifstream in(other + "/DST.TXT");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "across");
  ::unsetenv("VKMENU_DRIVE_D");
  std::filesystem::remove_all(other);
}

TEST(ReplaceHostFile, KeepsTheNameAsGivenAndReplacesWhole) {
  testing::ScratchDrive drive;
  drive.mkdir("www");
  // A Linux name: neither made capitals nor cut to 8.3.
  replace_host_file(drive.host("www/doors-this-week.html"), "first");
  EXPECT_EQ(drive.read("www/doors-this-week.html"), "first");
  // The relative name reaches the same file, so this test's current directory is the drive's root.
  replace_host_file("www/doors-this-week.html", "second, longer");  // relative to here
  EXPECT_EQ(drive.read("www/doors-this-week.html"), "second, longer");
  // Exactly one entry, so replacing left no temporary (temporaries start with a dot, and
  // directory_iterator lists those too).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(drive.host("www")),
                          std::filesystem::directory_iterator()),
            1);  // no temporary left beside it
  // A missing directory, a directory as the target and an empty name must each fail with a Fault
  // whose message holds the name, and leave the earlier file as it was.
  for (const std::string& bad : {drive.host("nowhere/x.html"), drive.host("www"), std::string()}) {
    try {
      replace_host_file(bad, "x");
      ADD_FAILURE() << bad << " written";
    } catch (const Fault& f) {
      EXPECT_NE(std::string(f.what()).find(bad), std::string::npos) << f.what();
    }
  }
  EXPECT_EQ(drive.read("www/doors-this-week.html"), "second, longer");
}

TEST(DeleteFile, MissingFileIsAFault) {
  testing::ScratchDrive drive;
  drive.write("D.TXT", "x");
  delete_file("d.txt");
  EXPECT_FALSE(drive.exists("D.TXT"));
  // The second erase finds nothing and throws.
  EXPECT_THROW(delete_file("d.txt"), Fault);
}

}  // namespace
}  // namespace vk
