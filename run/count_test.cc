/*
 * Tests Count and counted_text with tables. They cover reading texts as leading_number does, order
 * and equality across lengths and signs, exact sums, halves rounded to the even neighbour, the
 * text of a count after one launch, and small_whole agreeing with small_whole_of. Values past a
 * double's precision, such as 99999999999999999999, appear in most tables, so a lost digit would
 * change an expected text.
 */
#include "run/count.h"

#include <gtest/gtest.h>

#include <string>

#include "run/text.h"

namespace vk {
namespace {

// Each row gives the text the count writes back and whether it is whole, so dropped zeros, signs
// and trailing junk are checked along with the value.
TEST(Count, ReadsAsLeadingNumberDoesButExactly) {
  struct Case {
    const char* text;
    const char* count;
    bool whole;
  } cases[] = {
      {"12", "12", true},
      {"  7", "7", true},
      {"+5", "5", true},
      {"-3", "-3", true},
      {"-0", "0", true},
      {"007", "7", true},
      {"2.5", "2.5", false},
      {"2.50", "2.5", false},
      {"12.000", "12", true},
      {"12.", "12", true},
      {".5", "0.5", false},
      {"-.5", "-0.5", false},
      {"abc", "0", true},
      {"", "0", true},
      {"-", "0", true},
      {"12abc", "12", true},
      {"1e18", "1", true},
      {"99999999999999999999", "99999999999999999999", true},
      {"123456789012345678901234567890.0000000000000000000001",
       "123456789012345678901234567890.0000000000000000000001", false},
  };
  for (const Case& c : cases) {
    Count count = Count::read(c.text);
    EXPECT_EQ(count.text(), c.count) << c.text;
    EXPECT_EQ(count.is_whole(), c.whole) << c.text;
  }
}

// Every pair is checked both ways, so the list must stay strictly ascending with no two equal
// values.
TEST(Count, ComparesByValueAtAnyLength) {
  // Each text is below the next one.
  const char* ascending[] = {"-100000000000000000001",
                             "-100000000000000000000",
                             "-2.5",
                             "-0.5",
                             "0",
                             "0.5",
                             "0.51",
                             "0.6",
                             "9",
                             "10",
                             "9007199254740992",
                             "9007199254740993",
                             "99999999999999999998",
                             "99999999999999999999",
                             "100000000000000000000",
                             "100000000000000000000.5"};
  // Each text is also paired with itself, which checks == as well as <.
  for (size_t a = 0; a < std::size(ascending); ++a) {
    for (size_t b = 0; b < std::size(ascending); ++b) {
      Count left = Count::read(ascending[a]), right = Count::read(ascending[b]);
      EXPECT_EQ(left < right, a < b) << ascending[a] << " < " << ascending[b];
      EXPECT_EQ(left == right, a == b) << ascending[a] << " == " << ascending[b];
    }
  }
  // Different writings of one value compare equal, because read gives each value a single form.
  EXPECT_EQ(Count::read("-0"), Count::read("0.000"));
  EXPECT_EQ(Count::read(" 012"), Count::read("12.0"));
}

// The rows cover a carry that lengthens the number, sums longer than an int64, mixed signs and a
// fraction that cancels.
TEST(Count, AddsExactly) {
  struct Case {
    const char* a;
    const char* b;
    const char* sum;
  } cases[] = {
      {"1", "2", "3"},
      {"99999999999999999999", "1", "100000000000000000000"},
      {"10000000000000000000000000", "9223372036854775808", "10000009223372036854775808"},
      {"2.5", "0.5", "3"},
      {"0.75", "0.5", "1.25"},
      {"5", "-7", "-2"},
      {"-5", "7", "2"},
      {"-5", "5", "0"},
      {"-1.5", "-1.5", "-3"},
      {"100000000000000000000", "-0.5", "99999999999999999999.5"},
  };
  // The result's sign comes from += alone, since the rows mix signs in both orders.
  for (const Case& c : cases) {
    Count sum = Count::read(c.a);
    sum += Count::read(c.b);
    EXPECT_EQ(sum.text(), c.sum) << c.a << " + " << c.b;
  }
}

// Negative halves round to even too: -2.5 gives -2 and -1.5 gives -2.
TEST(Count, RoundsHalvesToTheEvenNeighbour) {
  struct Case {
    const char* value;
    const char* rounded;
  } cases[] = {
      {"2.5", "2"},   {"3.5", "4"},   {"2.51", "3"},
      {"2.49", "2"},  {"0.5", "0"},   {"-0.5", "0"},
      {"-1.5", "-2"}, {"-2.5", "-2"}, {"-0.3", "0"},
      {"-0.7", "-1"}, {"7", "7"},     {"99999999999999999999.5", "100000000000000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Count::read(c.value).rounded().text(), c.rounded) << c.value;
}

// Every whole row, up to the twenty-six digit one, must gain exactly one; "2.5" and "-0.5" take
// the double path.
TEST(Count, ALaunchCountsOneMore) {
  struct Case {
    const char* count;
    const char* counted;
  } cases[] = {
      {"0", "1"},
      {"12", "13"},
      {"99", "100"},
      {"007", "8"},
      {"-5", "-4"},
      {"-1", "0"},
      {"-0", "1"},
      {"12.0", "13"},
      {"12abc", "13"},
      {"many", "1"},
      {"", "1"},
      {"2.5", "3.5"},
      {"-0.5", "0.5"},
      {"1000000000000000", "1000000000000001"},
      {"9007199254740993", "9007199254740994"},
      {"999999999999999999", "1000000000000000000"},
      {"1000000000000000000", "1000000000000000001"},
      {"9223372036854775807", "9223372036854775808"},
      {"18446744073709551615", "18446744073709551616"},
      {"99999999999999999999", "100000000000000000000"},
      {"10000000000000000000000000", "10000000000000000000000001"},
  };
  for (const Case& c : cases) EXPECT_EQ(counted_text(c.count), c.counted) << c.count;
}

TEST(Count, WrittenCountsReadBackAsTheyWere) {
  // 1e15, 1e18, 2^63 and 1e25, each counted on twice from its own text.
  const char* starts[] = {"1000000000000000", "1000000000000000000", "9223372036854775808",
                          "10000000000000000000000000"};
  // Counting twice must equal an exact addition of two, and the result must be digits only, with
  // no point or exponent.
  for (const char* start : starts) {
    std::string text = start;
    for (int launch = 0; launch < 2; ++launch) text = counted_text(text);
    Count expected = Count::read(start);
    expected += Count::read("2");
    EXPECT_EQ(Count::read(text), expected) << start;
    EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos) << text;
  }
}

// 1e25 comes back as the exact value of the double nearest it, not as typed, and -0.0 comes back
// without a sign.
TEST(CountText, NeverWritesAnExponent) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {1e15, "1000000000000000"},
      {1e18, "1000000000000000000"},
      {9223372036854775808.0, "9223372036854775808"},
      {1e25, "10000000000000000905969664"},
      {1234567890123456.5, "1234567890123456"},
      {1.00001e-05, "0.0000100001"},
      {-2.5, "-2.5"},
      {-0.0, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(count_text(c.value), c.text) << c.text;
}

}  // namespace
// Nineteen digits give nothing even without a fraction, while leading zeros do not count toward
// the eighteen. Text after the number is ignored, and a fraction of zeros still counts as whole.
TEST(Count, SmallWholeCountsAreMachineNumbers) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  } cases[] = {{"0", 0},
               {"  42", 42},
               {"-7", -7},
               {"007", 7},
               {"abc", 0},
               {"2.5", std::nullopt},
               {"2.0", 2},
               {"999999999999999999", 999999999999999999},
               {"000999999999999999999", 999999999999999999},
               {"1000000000000000000", std::nullopt},
               {"-0", 0},
               {"+5", 5},
               {" -12.000 tail", -12},
               {"3.", 3},
               {".5", std::nullopt},
               {"", 0},
               {"- 4", 0},
               {"12x", 12}};
  // Both functions run on every row, so the two ways of reading cannot drift apart.
  for (const Case& c : cases) {
    EXPECT_EQ(Count::read(c.text).small_whole(), c.value) << c.text;
    // Read straight from the text, the same number or the same nothing.
    EXPECT_EQ(Count::small_whole_of(c.text), c.value) << c.text;
  }
}

}  // namespace vk
