/*
 * Checks the ANSI colouring of menu pictures with the readable tags <f> and <t> as frame and text
 * colours, so each expected string shows exactly where a colour is switched. Menu rows are built
 * 78 columns wide with frame characters at the columns the pass cuts at, and two_coloured spells
 * out the cut an odd row should get. The tests follow the order in which the pass walks a picture
 * (banner, header lines up to the column title, alternating menu lines, footer, end line) and
 * cover missing landmarks and lines shorter or longer than 78 columns.
 */
#include "menu/colouring.h"

#include <gtest/gtest.h>

#include "board/column_title.h"
#include "menu/footer.h"

namespace vk {
namespace {

const ColourPair kColours{"<f>", "<t>"};  // frame colour, text colour

// A 78-column menu line whose columns are told apart by their letters.
std::string menu_row(char fill) {
  // Indexes 0, 33, 40 and 77 are columns 1, 34, 41 and 78, the single-column frame pieces of an
  // odd line.
  std::string line(78, fill);
  line[0] = line[77] = '\xBA';
  line[33] = line[40] = '\xB3';
  return line;
}

// An odd menu line as the pass colours it: frame pieces in the frame colour.
std::string two_coloured(const std::string& line) {
  // Offsets are zero-based: columns 2 to 33 are substr(1, 32), 35 to 40 are substr(34, 6), and 42
  // to 77 are substr(41, 36).
  return "<f>" + line.substr(0, 1) + "<t>" + line.substr(1, 32) + "<f>" + line.substr(33, 1) +
         "<t>" + line.substr(34, 6) + "<f>" + line.substr(40, 1) + "<t>" + line.substr(41, 36) +
         "<f>" + line.substr(77, 1);
}

TEST(BracketColouring, KeysTakeTheTextColour) {
  EXPECT_EQ(bracket_colouring("\xC4[Z]=Change Menus\xC4[BYE]= LogOff", kColours),
            "\xC4[<t>Z<f>]=Change Menus\xC4[<t>BYE<f>]= LogOff");
  // Brackets need not pair: a "]" before any "[" still switches to the frame colour.
  EXPECT_EQ(bracket_colouring("a]b[c", kColours), "a<f>]b[<t>c");
  EXPECT_EQ(bracket_colouring("", kColours), "");
}

TEST(ColouringPass, MenuLinesAlternateUpToTheFooter) {
  const std::string banner = "*  banner  *";
  const std::string title = column_title_line("Space");
  const std::string footer = footer_line({"COLOR"});
  const std::vector<std::string> plain = {banner,        title,  menu_row('a'), menu_row('b'),
                                          menu_row('c'), footer, menu_row('d')};
  const std::vector<std::string> expected = {
      "<t>" + banner,
      "<f>" + title,
      two_coloured(menu_row('a')),
      "<f>" + menu_row('b'),
      two_coloured(menu_row('c')),
      bracket_colouring(footer, kColours),
      "\x1b[0;1m",
  };
  EXPECT_EQ(colouring_pass(plain, kColours), expected);
}

TEST(ColouringPass, OddLinesLoseWhatStandsPastColumn78) {
  std::string longer = menu_row('a') + "TAIL";
  std::vector<std::string> coloured =
      colouring_pass({"*b*", column_title_line(""), longer, longer, footer_line({})}, kColours);
  ASSERT_EQ(coloured.size(), 6u);
  // The odd line stops at column 78, so TAIL is lost; the even line below keeps all 82 characters.
  EXPECT_EQ(coloured[2], two_coloured(menu_row('a')));
  EXPECT_EQ(coloured[3], "<f>" + longer);
}

TEST(ColouringPass, ShortOddLinesKeepWhatTheyHave) {
  std::vector<std::string> coloured =
      colouring_pass({"*b*", column_title_line(""), "xyz", footer_line({})}, kColours);
  ASSERT_EQ(coloured.size(), 5u);
  // For "xyz", column 1 gives "x" and columns 2 to 33 clamp to "yz"; every later piece starts past
  // the end and adds only its colour code.
  EXPECT_EQ(coloured[2], "<f>x<t>yz<f><t><f><t><f>");
}

TEST(ColouringPass, HeaderLinesBeforeTheTitleTakeTheFrameColour) {
  const std::string title = column_title_line("");
  std::vector<std::string> plain = {"*b*",         "first header", "second header", title,
                                    "after title", menu_row('a'),  footer_line({})};
  std::vector<std::string> coloured = colouring_pass(plain, kColours);
  ASSERT_EQ(coloured.size(), 8u);
  EXPECT_EQ(coloured[1], "<f>first header");
  EXPECT_EQ(coloured[2], "<f>second header");
  EXPECT_EQ(coloured[3], "<f>" + title);
  // A header line after the title counts as the first menu line.
  EXPECT_EQ(coloured[4], "<f>a<t>fter title<f><t><f><t><f>");
  EXPECT_EQ(coloured[5], "<f>" + menu_row('a'));
  EXPECT_EQ(coloured[6], bracket_colouring(footer_line({}), kColours));
}

TEST(ColouringPass, EndsCleanlyWithoutLandmarks) {
  // No column-title line: everything after the banner takes the frame colour.
  std::vector<std::string> no_title = {"*b*", menu_row('a'), footer_line({})};
  // The header loop never finds a title and takes every line, the footer included, so the footer
  // gets no bracket colouring.
  std::vector<std::string> expected = {"<t>*b*", "<f>" + menu_row('a'), "<f>" + footer_line({}),
                                       "\x1b[0;1m"};
  EXPECT_EQ(colouring_pass(no_title, kColours), expected);

  // No footer line: the menu lines run to the end of the picture.
  std::vector<std::string> no_footer = {"*b*", column_title_line(""), menu_row('a')};
  expected = {"<t>*b*", "<f>" + column_title_line(""), two_coloured(menu_row('a')), "\x1b[0;1m"};
  EXPECT_EQ(colouring_pass(no_footer, kColours), expected);

  // An empty picture still ends with the reset line.
  EXPECT_EQ(colouring_pass({}, kColours), std::vector<std::string>{"\x1b[0;1m"});
}

}  // namespace
}  // namespace vk
