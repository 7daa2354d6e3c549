/*
 * Tests parsing and formatting of storage lines, hand-edited forms included, the fixed-width
 * launch description, and the substring match against work-file entries.
 */
#include "board/storage_line.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(StorageLine, ParsesAndFormats) {
  // formatted differs from line where parse dropped blanks, or where a line had no comma and gains
  // one.
  struct Case {
    const char* line;
    const char* entry;
    const char* description;
    const char* formatted;  // what the parsed line is written back as
  } cases[] = {
      {"[A] .. Chess,DIDE VEVU             07/04  21:15", "[A] .. Chess",
       "DIDE VEVU             07/04  21:15", "[A] .. Chess,DIDE VEVU             07/04  21:15"},
      {"[A] .. Chess,", "[A] .. Chess", "", "[A] .. Chess,"},
      {"[A] .. Chess,Game Menu Reset Please Play!", "[A] .. Chess", kMenuReset.data(),
       "[A] .. Chess,Game Menu Reset Please Play!"},
      // Forms left by hand edits: leading blanks go, a second comma stays in
      // the description, a line without a comma is an untried entry.
      {"  [A] .. Chess ,x,y", "[A] .. Chess ", "x,y", "[A] .. Chess ,x,y"},
      {"[A] .. No comma ", "[A] .. No comma", "", "[A] .. No comma,"},
      {"[A] .. Chess,  late  ", "[A] .. Chess", "late", "[A] .. Chess,late"},
      {"", "", "", ","},
  };
  for (const Case& c : cases) {
    StorageLine line = StorageLine::parse(c.line);
    EXPECT_EQ(line.entry, c.entry) << c.line;
    EXPECT_EQ(line.description, c.description) << c.line;
    EXPECT_EQ(line.format(), c.formatted) << c.line;
    // After one write, parsing and writing again gives the same line, so repeated updates do not
    // drift.
    EXPECT_EQ(StorageLine::parse(line.format()).format(), line.format()) << c.line;
  }
}

TEST(StorageLine, LaunchDescription) {
  EXPECT_EQ(launch_description("DIDE VEVU", {1993, 7, 4, 21, 15, 9}),
            "DIDE VEVU             07/04  21:15");
  // The 26-letter name is cut to 20 columns, minute 5 is written 05, and the seconds are dropped.
  EXPECT_EQ(launch_description("ABCDEFGHIJKLMNOPQRSTUVWXYZ", {2001, 12, 31, 0, 5, 0}),
            "ABCDEFGHIJKLMNOPQRST  12/31  00:05");
}

// The match is a substring test: the Go Pro line contains [B] .. Go and matches, but the plain Go
// line does not contain [B] .. Go Pro.
TEST(StorageLine, MatchesTheWorkFileEntry) {
  struct Case {
    const char* storage;
    const char* work;
    bool matches;
  } cases[] = {
      {"[B] .. Go,", "[B] .. Go", true},
      {"[B] .. Go Pro,DIDE VEVU", "[B] .. Go", true},
      {"[B] .. Go,", "[B] .. Go Pro", false},
      {"[A] .. Chess,", "", true},
      {"", "", false},
      {"", "[A] .. Chess", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(storage_line_matches(c.storage, c.work), c.matches) << c.storage << "|" << c.work;
}

}  // namespace
}  // namespace vk
