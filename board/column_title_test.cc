/*
 * Checks the column-title line column by column. The empty-description heading is compared against
 * a table covering every column from 1 to 78. Descriptions of 11, 19 and 25 characters are checked
 * in columns 10 to 29, and all other columns must match the empty heading.
 */
#include "board/column_title.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Columns count from 1, as on the board's screens.
std::string columns(const std::string& line, size_t first, size_t last) {
  // Turns 1-based inclusive columns into a substring: columns 4 to 7 become substr(3, 4), which is
  // "Game".
  return line.substr(first - 1, last - first + 1);
}

TEST(ColumnTitle, HeadingsStandOverTheMenuColumns) {
  std::string line = column_title_line("");
  ASSERT_EQ(line.size(), 78u);
  struct Column {
    size_t first, last;
    std::string text;
  };
  const Column table[] = {
      {1, 1, "\xD6"},
      {2, 2, "\xC4"},
      {3, 3, " "},
      {4, 7, "Game"},
      {8, 8, " "},
      {9, 9, "\xC4"},
      {10, 29, std::string(20, ' ')},
      {30, 34, std::string(5, '\xC4')},
      {35, 35, " "},
      {36, 40, "Usage"},
      {41, 41, " "},
      {42, 44, std::string(3, '\xC4')},
      {45, 45, " "},
      {46, 56, "Last Player"},
      {57, 57, " "},
      {58, 63, std::string(6, '\xC4')},
      {64, 64, " "},
      {65, 68, "Date"},
      {69, 69, " "},
      {70, 70, "\xC4"},
      {71, 71, " "},
      {72, 75, "Time"},
      {76, 76, " "},
      {77, 77, "\xC4"},
      {78, 78, "\xB7"},
  };
  for (const Column& c : table)
    EXPECT_EQ(columns(line, c.first, c.last), c.text) << "columns " << c.first << "-" << c.last;
  // Index 62 is column 63, the last of the six rule bytes just before " Date ".
  EXPECT_EQ(line.find(kColumnTitleMark), 62u);
}

TEST(ColumnTitle, DescriptionIsWrittenFromColumn11) {
  struct Case {
    std::string description;
    std::string columns_10_to_29;
  };
  // Column 10 always stays blank, hence the leading blank; "Space Games" has 11 characters, so 8
  // blanks fill the rest of the 19.
  const Case cases[] = {
      {"Space Games", " Space Games" + std::string(8, ' ')},
      {"Nineteen Characters", " Nineteen Characters"},
      // Longer texts are cut to the 19 columns the header screen offers.
      {"Twenty-five Characters Ok", " Twenty-five Charact"},
  };
  for (const Case& c : cases) {
    std::string line = column_title_line(c.description);
    EXPECT_EQ(line.size(), 78u) << c.description;
    EXPECT_EQ(columns(line, 10, 29), c.columns_10_to_29) << c.description;
    // Both sides of the description room must match the empty-description line, so no description
    // reaches column 9 or column 30.
    EXPECT_EQ(columns(line, 30, 78), columns(column_title_line(""), 30, 78)) << c.description;
    EXPECT_EQ(columns(line, 1, 9), columns(column_title_line(""), 1, 9)) << c.description;
  }
}

}  // namespace
}  // namespace vk
