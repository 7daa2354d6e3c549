/*
 * Checks menu_line's column layout, its usage-count lookup and exit-entry marking, and
 * banner_line's centring, against lines built by hand. Most cases go through laid_out, which puts
 * four fields into the framed 78-column line, so a failure shows which field moved.
 */
#include "menu/menu_line.h"

#include <gtest/gtest.h>

#include "platform/fault.h"

namespace vk {
namespace {

// A menu line laid out column by column: frame, two blanks, key (4-6),
// blank, name (8-33), bar, blank, count (36-39), blank, bar, blank,
// description (43-77), frame.
std::string laid_out(const std::string& key, const std::string& name, const std::string& count,
                     const std::string& description) {
  // Pads with n blanks and then cuts to n: a longer field is truncated and a shorter one is
  // filled, so "Chess" in a 26-column cell gets 21 blanks.
  auto cell = [](const std::string& s, size_t n) { return (s + std::string(n, ' ')).substr(0, n); };
  // The parts add up to 3+3+1+26+2+4+3+35+1 = 78 columns, the menu width.
  return "\xBA  " + key + " " + cell(name, 26) + "\xB3 " + cell(count, 4) + " \xB3 " +
         cell(description, 35) + "\xBA";
}

// Twenty columns of player name (9 letters and 11 blanks), then the date and time: 34 characters,
// which fit the 35-column description cell.
const std::string kPlayed = "DIDE VEVU" + std::string(11, ' ') + "  07/04  21:15";

TEST(MenuLine, UsageCountsAndDescriptions) {
  struct Case {
    const char* what;
    std::string storage_line;
    std::vector<std::string> usage;
    std::string expected;
  };
  // The first usage line is skipped whatever it holds, as the case whose date line reads
  // "Tetris,99" shows.
  const std::string date = "07-01-1993";
  // The count gets five leading blanks and keeps its last four characters, so 5 shows as "   5",
  // 10000 as "0000" and 123456 as "3456".
  const Case cases[] = {
      {"count of 5",
       "[A] .. Trade Wars 2002," + kPlayed,
       {date, "Trade Wars 2002,5"},
       laid_out("[A]", "Trade Wars 2002", "   5", kPlayed)},
      {"count of 10000 shows its last four digits",
       "[A] .. Trade Wars 2002," + kPlayed,
       {date, "Trade Wars 2002,10000"},
       laid_out("[A]", "Trade Wars 2002", "0000", kPlayed)},
      {"count of 123456",
       "[A] .. Chess,",
       {date, "Chess,123456"},
       laid_out("[A]", "Chess", "3456", "Please give this door a try!")},
      {"empty description",
       "[B] .. Go,",
       {date, "Go,12"},
       laid_out("[B]", "Go", "  12", "Please give this door a try!")},
      {"reset description",
       "[B] .. Go,Game Menu Reset Please Play!",
       {date, "Go,7"},
       laid_out("[B]", "Go", "   7", "Game Menu Reset Please Play!")},
      {"blanks around the comma",
       "  [B] .. Go  ,  " + kPlayed + "  ",
       {date, "Go , 7"},
       laid_out("[B]", "Go", "   7", kPlayed)},
      {"no door found",
       "[C] .. Tetris,",
       {date, "Chess,3"},
       laid_out("[C]", "Tetris", "", "Please give this door a try!")},
      {"the date line never counts",
       "[C] .. Tetris,",
       {"Tetris,99", "Chess,3"},
       laid_out("[C]", "Tetris", "", "Please give this door a try!")},
      {"first match wins: Chess before Chess II",
       "[D] .. Chess II,",
       {date, "Chess,4", "Chess II,9"},
       laid_out("[D]", "Chess II", "   4", std::string(kUntriedDoor))},
      {"a match inside the player's name",
       "[C] .. Tetris,GO GETTER  07/04  21:15",
       {date, "GO,8", "Tetris,2"},
       laid_out("[C]", "Tetris", "   8", "GO GETTER  07/04  21:15")},
      {"an empty door name matches any line",
       "[C] .. Tetris,",
       {date, "Chess,3", ",6"},
       laid_out("[C]", "Tetris", "   6", "Please give this door a try!")},
      {"usage lines without a comma name no door",
       "[C] .. Tetris,",
       {date, "Tetris", "Tetris,2"},
       laid_out("[C]", "Tetris", "   2", std::string(kUntriedDoor))},
      {"a name past column 33 is cut and not found",
       "[E] .. The Legend of the Red Dragon Deluxe,",
       {date, "The Legend of the Red Dragon Deluxe,9"},
       laid_out("[E]", "The Legend of the Red Drag", "", "Please give this door a try!")},
      {"a storage line without a comma",
       "[A] .. Chess",
       {date, "Chess,1"},
       laid_out("[A]", "Chess", "   1", "Please give this door a try!")},
  };
  // The lookup is first match in list order, over the whole line with the description included:
  // "GO,8" wins for Tetris because the description holds "GO GETTER", and ",6" wins because an
  // empty name is found in any line.
  for (const Case& c : cases) {
    MenuLine line = menu_line(c.storage_line, c.usage);
    EXPECT_FALSE(line.exit_entry) << c.what;
    EXPECT_EQ(line.text, c.expected) << c.what;
  }
}

TEST(MenuLine, LongLinesAreNotCut) {
  std::string description = "A VERY LONG DESCRIPTION THAT RUNS PAST THE FRAME";
  MenuLine line = menu_line("[A] .. Chess," + description, {"date"});
  // A line longer than 78 is neither padded nor cut: 42 columns of layout plus the 48-character
  // description give 90.
  ASSERT_EQ(line.text.size(), 42 + description.size());
  // The frame still goes at index 77 and overwrites description character 35, the A of PAST, so
  // the expected line is the cut layout followed by the description from index 36.
  std::string expected = laid_out("[A]", "Chess", "", description) + description.substr(36);
  EXPECT_EQ(line.text, expected);
  EXPECT_EQ(line.text[77], '\xBA');
}

TEST(MenuLine, ShortEntryTextsMoveTheLaterColumnsLeft) {
  // "[A" fills 32 columns before the bar, so everything after it stands one
  // column further left.
  MenuLine line = menu_line("[A,", {"date", "[A,5"});
  // The entry "[A" plus 30 blanks is only 32 characters, so the bar lands in column 33 and the
  // untried text starts in column 42, leaving 8 blanks before the frame.
  std::string expected = "\xBA  [A" + std::string(27, ' ') + "\xB3" + std::string(6, ' ') +
                         "\xB3 " + std::string(kUntriedDoor) + std::string(8, ' ') + "\xBA";
  // The count goes into columns 36-39 all the same.
  expected.replace(35, 4, "   5");
  EXPECT_EQ(line.text, expected);

  // An empty entry text leaves the count column over the bar.
  line = menu_line(",", {"date", ",1234"});
  // An empty entry gives 30 blanks and the bar in column 31; the count in columns 36-39 then
  // covers two blanks, the second bar in column 38 and the blank after it.
  expected = "\xBA" + std::string(29, ' ') + "\xB3" + std::string(6, ' ') + "\xB3 " +
             std::string(kUntriedDoor) + std::string(10, ' ') + "\xBA";
  expected.replace(35, 4, "1234");
  EXPECT_EQ(line.text, expected);
  EXPECT_EQ(line.text.size(), 78u);
}

TEST(MenuLine, TheExitEntryIsMarked) {
  std::vector<std::string> usage = {"date", "Chess,3"};
  // kExitEntry has no " ..": once the key moves over it, the line reads "   [X] eXit Back to BBS",
  // which holds the constant. A description does not change this, and the match is case-sensitive,
  // so "Exit" is not the exit entry.
  EXPECT_TRUE(menu_line("[X] .. eXit Back to BBS,", usage).exit_entry);
  EXPECT_TRUE(menu_line("[X] .. eXit Back to BBS,Game Menu Reset Please Play!", usage).exit_entry);
  EXPECT_FALSE(menu_line("[X] .. Exit Back to BBS,", usage).exit_entry);
  EXPECT_FALSE(menu_line("[Z] .. Change Menus,", usage).exit_entry);
}

TEST(Banner, CentredBetweenStars) {
  // The 37 characters leave 39 of the 76 inner columns; the odd blank goes to the right, giving 19
  // on the left and 20 on the right.
  std::string text = "V/K Menu on DEMO BBS  Sysop: JOHN DOE";  // 37 characters, padding 39
  EXPECT_EQ(banner_line("DEMO BBS", "JOHN DOE"),
            "*" + std::string(19, ' ') + text + std::string(20, ' ') + "*");

  // "V/K Menu on " (12) + 35 + "  Sysop: " (9) + 20 makes exactly 76, filling the space between
  // the stars; one character more throws.
  std::string bbs(35, 'B'), sysop(20, 'S');  // 76 characters of text
  EXPECT_EQ(banner_line(bbs, sysop), "*V/K Menu on " + bbs + "  Sysop: " + sysop + "*");
  EXPECT_THROW(banner_line(bbs + "B", sysop), Fault);
}

}  // namespace
}  // namespace vk
