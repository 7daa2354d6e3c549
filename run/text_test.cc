/*
 * Checks the comma split, BASIC-style number reading, the digit forms of count_text() and how they
 * read back, and the colour table lookups.
 */
#include "run/text.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

TEST(CommaSplit, SplitsAtFirstCommaAndTrims) {
  CommaFields f;
  // Trimming comes after the split, so the blank before the comma stays inside the first field.
  ASSERT_TRUE(comma_split("CHESS ,  12", f));
  EXPECT_EQ(f.first, "CHESS ,");
  EXPECT_EQ(f.rest, "12");
  // Only the first comma splits; any later commas stay in rest.
  ASSERT_TRUE(comma_split("A,B,C", f));
  EXPECT_EQ(f.first, "A,");
  EXPECT_EQ(f.rest, "B,C");
  ASSERT_TRUE(comma_split("ENDS WITH,", f));
  EXPECT_EQ(f.rest, "");
}

TEST(CommaSplit, LineWithoutCommaLeavesFieldsUnchanged) {
  CommaFields f{"old,", "7"};
  EXPECT_FALSE(comma_split("NO COMMA HERE", f));
  EXPECT_EQ(f.first, "old,");
  EXPECT_EQ(f.rest, "7");
}

TEST(LeadingNumber, ReadsAsBasicValDoes) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {{"12", 12},    {"  7", 7}, {"2.5", 2.5}, {"abc", 0}, {"", 0},
               {"12abc", 12}, {"-3", -3}, {".5", 0.5},  {"1e", 1}};
  for (const Case& c : cases) EXPECT_EQ(leading_number(c.text), c.value) << c.text;
}

TEST(CountText, WholeNumbersHaveNoFractionAndNoneAnExponent) {
  struct Case {
    double value;
    const char* text;
    double read_back;
  } cases[] = {
      {3, "3", 3},
      {3.5, "3.5", 3.5},
      {123456789012.0, "123456789012", 123456789012.0},
      {999999999999998.5, "999999999999998", 999999999999998},  // fifteen digits
      // Fifteen digits of these would need an exponent.
      {999999999999999.5, "1000000000000000", 1e15},
      {1000000000000000.875, "1000000000000001", 1000000000000001},
      {1e18, "1000000000000000000", 1e18},
      {-2e20, "-200000000000000000000", -2e20},
  };
  // Each text must also read back as the listed value. For example, 999999999999999.5 has
  // magnitude 14, so it gets 0 decimals, and %.0f rounds it to 1000000000000000, which reads back
  // as 1e15.
  for (const Case& c : cases) {
    EXPECT_EQ(count_text(c.value), c.text) << c.value;
    EXPECT_EQ(leading_number(count_text(c.value)), c.read_back) << c.value;
  }
}

TEST(Colours, TranslatesByTheTable) {
  const std::string esc = "\x1b";
  struct Case {
    const char* setting;
    ColourOutput output;
    const char* first;
    const char* second;
  } cases[] = {
      {"2,1", ColourOutput::Ansi, "\x1b[33m", "\x1b[0;1m"},
      {"2,1", ColourOutput::AtCodes, "@6", "F@"},
      {"25,3", ColourOutput::Ansi, "\x1b[33m", "\x1b[35m"},  // only the 2 counts
      {"2,12", ColourOutput::Ansi, "\x1b[33m", "12"},        // 12 matches no row
      {"2,12", ColourOutput::AtCodes, "@6", ""},
      {",4", ColourOutput::Ansi, "\x1b[0;1m", "\x1b[31m"},  // the comma reads as 0
      {"9,8", ColourOutput::AtCodes, "@2", "4@"},
      {"x,0", ColourOutput::Ansi, "\x1b[0;1m", "\x1b[0;1m"},
  };
  for (const Case& c : cases) {
    // Both outputs of one setting come from the same rows. "2,1" gives the escape tails of rows 2
    // and 1 in Ansi output, and row 2's first half with row 1's second half as @-codes.
    ColourPair p = colours_from_setting(c.setting, c.output);
    EXPECT_EQ(p.first, c.first) << c.setting;
    EXPECT_EQ(p.second, c.second) << c.setting;
  }
}

TEST(Colours, PlainTextJobLeavesNumbersUntranslated) {
  ColourPair p = colours_from_setting("2,1", ColourOutput::Ansi, PlainText::Yes);
  // The first field is still cut to its first character, so "2," becomes "2".
  EXPECT_EQ(p.first, "2");
  EXPECT_EQ(p.second, "1");
}

}  // namespace
}  // namespace vk
