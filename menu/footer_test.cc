/*
 * Checks the 78-column command footer for every choice of excluded words, with and without an
 * exclusion file. The expected lines are built independently from the four item texts and the rule
 * character, so each assertion pins the centring arithmetic: the items are joined by three rules,
 * one rule is dropped, and the remaining width is split evenly between the corners. The last test
 * reads the exclusion file through a run on a scratch drive.
 */
#include "menu/footer.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/console.h"
#include "tests/scratch.h"

namespace vk {
namespace {

const std::string kZ = "[Z]=Change Menus";
const std::string kColor = "[COLOR]= On/Off";
const std::string kBye = "[BYE]= LogOff";
const std::string kScore = "[SCORE]= Scoreboard";

std::string rules(size_t n) {
  return std::string(n, '\xC4');
}

TEST(Footer, EveryCombinationOfExclusionsIs78Columns) {
  const std::string words[] = {"COLOR", "BYE", "SCORE"};
  const std::string items[] = {kColor, kBye, kScore};
  // Bit i of mask excludes words[i], so the eight masks cover every subset of the three words.
  for (int mask = 0; mask < 8; ++mask) {
    std::set<std::string> excluded;
    std::string item_text = kZ + rules(3);
    for (int i = 0; i < 3; ++i) {
      if (mask & (1 << i))
        excluded.insert(words[i]);
      else
        item_text += items[i] + rules(3);
    }
    item_text.pop_back();
    std::string side = rules((76 - item_text.size()) / 2);
    std::string line = footer_line(excluded);
    EXPECT_EQ(line.size(), 78u) << "mask " << mask;
    EXPECT_EQ(line, "\xD3" + side + item_text + side + "\xBD") << "mask " << mask;
  }
}

TEST(Footer, ExcludingByeLeavesNineRulesEachSide) {
  std::string items = kZ + rules(3) + kColor + rules(3) + kScore + rules(2);
  // The width is 16 + 3 + 15 + 3 + 19 + 2 = 58 characters, leaving (76 - 58) / 2 = 9 rules on each
  // side.
  ASSERT_EQ(items.size(), 58u);
  EXPECT_EQ(footer_line({"BYE"}), "\xD3" + rules(9) + items + rules(9) + "\xBD");
}

TEST(Footer, ExcludingAllThreeLeavesTheMenuChange) {
  // The lone 16-character item with its two rules is 18 wide, so each side gets (76 - 18) / 2 =
  // 29.
  EXPECT_EQ(footer_line({"BYE", "COLOR", "SCORE"}),
            "\xD3" + rules(29) + kZ + rules(2) + rules(29) + "\xBD");
}

TEST(Footer, WithAndWithoutAnExclusionFile) {
  std::string middle = kZ + rules(3) + kColor + rules(3) + kBye + rules(3) + kScore;
  EXPECT_EQ(footer_line_without_exclusions(), "\xD3" + rules(2) + middle + rules(2) + "\xBD");
  // With all four items the middle is 72 characters. footer_line adds two rules after it and one
  // rule at each side, giving 1 and 3, while the fixed line puts 2 at each end.
  EXPECT_EQ(footer_line({}), "\xD3" + rules(1) + middle + rules(3) + "\xBD");
  EXPECT_EQ(footer_line_without_exclusions().size(), 78u);
}

TEST(Footer, ExclusionWordsAreWholeTrimmedCapitalLines) {
  struct Case {
    std::vector<std::string> lines;
    std::string footer;
  };
  const Case cases[] = {
      {{"  bye  "}, footer_line({"BYE"})},
      {{"Score", "color", "SCORE"}, footer_line({"COLOR", "SCORE"})},
      {{"BYE,COLOR"}, footer_line({})},
      {{"BYEBYE", "Scoreboard", ""}, footer_line({})},
      {{}, footer_line({})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(footer_line(exclusion_words(c.lines)), c.footer) << ::testing::PrintToString(c.lines);
}

TEST(Footer, ReadsTheExclusionFileOfTheLiveCatDirectory) {
  vk::testing::ScratchDrive drive;
  drive.mkdir("LIVECAT");
  Console console(ConsoleOutput::Silent);
  FakeClock clock(DateTime{});
  vk::Run run(console, clock, "SPACE A 1");
  run.config.livecat_dir = "C:\\LIVECAT";

  EXPECT_EQ(make_footer_line(run), footer_line_without_exclusions());
  // The lowercase file name is found; case is ignored and the blanks around each word are trimmed.
  drive.write("LIVECAT/exclude.vkm", " score \r\nBye\r\n");
  EXPECT_EQ(make_footer_line(run), footer_line({"BYE", "SCORE"}));
  // An empty exclusion file still selects footer_line({}), not the fixed line used when no file
  // exists.
  drive.write("LIVECAT/exclude.vkm", "");
  EXPECT_EQ(make_footer_line(run), footer_line({}));
}

}  // namespace
}  // namespace vk
