/*
 * Tests TotalsRecord and the line helpers, each test a table of input lines and the results
 * expected for them, run in a loop that names the failing line.
 */
#include "board/totals_record.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// The line splits at its first comma, so "A,B,7" keeps "B,7" as its count. Blanks, empty parts, a
// count that is no number and a count too long for a machine integer all survive unchanged.
TEST(TotalsRecord, ParsesAndFormatsBackByteForByte) {
  struct Case {
    const char* line;
    const char* name;
    const char* count;
  } cases[] = {
      {"DIDE VEVU,12", "DIDE VEVU", "12"},
      {"  CHESS , 12 ", "  CHESS ", " 12 "},
      {"A,B,7", "A", "B,7"},
      {",4", "", "4"},
      {"A,", "A", ""},
      {"BOB,many", "BOB", "many"},
      {"BOB,99999999999999999999", "BOB", "99999999999999999999"},
  };
  for (const Case& c : cases) {
    auto record = TotalsRecord::parse(c.line);
    ASSERT_TRUE(record) << c.line;
    EXPECT_EQ(record->name, c.name) << c.line;
    EXPECT_EQ(record->count, c.count) << c.line;
    // format must rebuild the parsed line exactly, so rewriting a totals file leaves untouched
    // records as they were.
    EXPECT_EQ(record->format(), c.line);
  }
  // The date line, or a line damaged by hand, is no record.
  for (const char* line : {"07-04-1993", "NO COMMA 7", ""})
    EXPECT_FALSE(TotalsRecord::parse(line)) << line;
  EXPECT_EQ(TotalsRecord::first("DIDE VEVU").format(), "DIDE VEVU,1");
  // An empty key still gives a record, and its line starts with the comma.
  EXPECT_EQ(TotalsRecord::first("").format(), ",1");
}

// value reads the trimmed count from its leading number. "A,17 extra" reads 17, while "A,B,7"
// reads 0 because its count text starts with no digit. Twenty nines keep every digit.
TEST(TotalsRecord, CountIsTheNumberAfterTheFirstComma) {
  const struct {
    const char* record;
    const char* count;
  } cases[] = {{"ANN,1", "1"},       {"CHESS ,  12 ", "12"},
               {"X,10", "10"},       {"A,2.5", "2.5"},
               {"A,abc", "0"},       {"A,B,7", "0"},
               {",4", "4"},          {"A,", "0"},
               {"A,17 extra", "17"}, {"A,99999999999999999999", "99999999999999999999"}};
  for (const auto& c : cases)
    EXPECT_EQ(TotalsRecord::parse(c.record)->value().text(), c.count) << c.record;
}

// Names are compared exactly after trimming both ends, so "Chess" is not "CHESS" and "JIMBOB" is
// not "BOB". A line without a comma never matches, even when it equals the key.
TEST(TotalsRecord, RecognisesRecordsOfAKey) {
  struct Case {
    const char* line;
    const char* key;
    bool record;
  } cases[] = {
      {"BOB,3", "BOB", true},     {"  BOB  ,3", "BOB", true}, {"BOB,3", " BOB ", true},
      {"JIMBOB,3", "BOB", false}, {"BOB,3", "JIMBOB", false}, {"07-04-1993", "07-04-1993", false},
      {",4", "", true},           {"BOB", "BOB", false},      {"Chess,2", "CHESS", false},
      {"", "BOB", false},         {"  ,4", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_record_of(c.line, c.key), c.record) << c.line;
}

// Only the name's leading blanks are dropped, so "BOB , 7 " keeps "BOB " and becomes "BOB ,8". A
// count that is no number counts up from 0, and "12abc" counts from 12.
TEST(TotalsRecord, CountsOnlyRecordsOfTheKey) {
  struct Case {
    const char* line;
    const char* key;
    const char* result;
  } cases[] = {
      {"DIDE VEVU,12", "DIDE VEVU", "DIDE VEVU,13"},
      {"JIMBOB,7", "BOB", "JIMBOB,7"},
      {"BOB , 7 ", "BOB", "BOB ,8"},
      {"  BOB,7", "BOB", "BOB,8"},
      {"BOB,2.5", "BOB", "BOB,3.5"},
      {"BOB,many", "BOB", "BOB,1"},
      {"BOB,", "BOB", "BOB,1"},
      {"BOB,12abc", "BOB", "BOB,13"},
      {",4", "", ",5"},
      {"07-04-1993", "BOB", "07-04-1993"},
      {"Trade Wars 2002,99", "Trade Wars 2002", "Trade Wars 2002,100"},
      {"BOB,99999999999999999999", "BOB", "BOB,100000000000000000000"},
      // Past fifteen digits a count is written whole, not as "1e+15" (read back as 1).
      {"BOB,999999999999999.9", "BOB", "BOB,1000000000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(counted_line(c.line, c.key), c.result) << c.line;
}

// zeroed keeps a trailing blank in the name, and "A,B,5" loses everything after its first comma.
TEST(TotalsRecord, ZeroedRecordKeepsTheNameAndItsComma) {
  const struct {
    const char* record;
    const char* zeroed;
  } cases[] = {
      {"CHESS,17", "CHESS,0"}, {"  CHESS ,17", "CHESS ,0"}, {"A,B,5", "A,0"}, {",5", ",0"}};
  for (const auto& c : cases)
    EXPECT_EQ(TotalsRecord::parse(c.record)->zeroed().format(), c.zeroed) << c.record;
}

}  // namespace
}  // namespace vk
