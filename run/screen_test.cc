/*
 * Checks how frame_centre() splits its padding, and the rows, columns and colours the boxes leave
 * on a silent console.
 */
#include "run/screen.h"

#include <gtest/gtest.h>

#include "platform/fault.h"

namespace vk {
namespace {

int left_pad(const std::string& framed) {
  // Counts the blanks between the frame character at index 0 and the first non-blank. The 'x'
  // texts never start with a blank, so this is the left pad.
  return static_cast<int>(framed.find_first_not_of(' ', 1)) - 1;
}

TEST(FrameCentre, OddPaddingPutsTheOddShareLeft) {
  struct Case {
    int length, left;
  } cases[] = {{58, 0}, {57, 1}, {55, 1}, {53, 3}, {51, 3}, {49, 5}, {56, 1}};
  for (const Case& c : cases) {
    std::string framed = frame_centre(std::string(c.length, 'x'), 186, 186, 60);
    ASSERT_EQ(framed.size(), 60u);
    EXPECT_EQ(left_pad(framed), c.left) << c.length;
    EXPECT_EQ(static_cast<unsigned char>(framed.front()), 186);
  }
  std::string banner = frame_centre("Velotrak Menu  V0.995", 186, 186, 60);
  // 21 characters in 60 columns leave pad 37. Half is 18, which is even, so the right gets 18 and
  // the left 19.
  EXPECT_EQ(left_pad(banner), 19);
  std::string title = frame_centre(" What's Left to Do? ", 186, 186, 70);
  EXPECT_EQ(title.substr(1, 24), std::string(24, ' '));
  EXPECT_THROW(frame_centre(std::string(59, 'x'), 186, 186, 60), Fault);
}

TEST(Boxes, StatusBoxDrawsRowsSixToEight) {
  Console c(ConsoleOutput::Silent);
  status_box(c, "All Done!");
  // The ten-blank indent fills columns 1 to 10, so the frame runs from column 11 to column 70.
  EXPECT_EQ(c.cell(6, 10).ch, ' ');
  EXPECT_EQ(c.cell(6, 11).ch, 201);
  EXPECT_EQ(c.cell(6, 70).ch, 187);
  EXPECT_EQ(c.cell(7, 11).ch, 186);
  EXPECT_EQ(c.cell(7, 11).bg, 4);
  EXPECT_EQ(c.cell(7, 1).fg, 7);
  EXPECT_NE(c.row_text(7).find("All Done!"), std::string::npos);
  EXPECT_EQ(c.cell(8, 11).ch, 200);
  EXPECT_EQ(c.row(), 9);
  EXPECT_EQ(c.col(), 1);
}

TEST(Boxes, PlayingBoxDropsTheLastCharacter) {
  Console c(ConsoleOutput::Silent);
  playing_box(c, "Trade Wars 2002,");
  std::string row = c.row_text(19);
  // The trailing comma is the dropped character; row 19 is the middle of the box drawn from row
  // 18.
  EXPECT_NE(row.find("Playing : Trade Wars 2002 "), std::string::npos);
  EXPECT_EQ(c.cell(19, 12).bg, 10);
}

TEST(Boxes, InstructionsFillThePanel) {
  Console c(ConsoleOutput::Silent);
  after_configuration_instructions(c);
  EXPECT_NE(c.row_text(5).find("What's Left to Do?"), std::string::npos);
  EXPECT_NE(c.row_text(9).find("VK-MENU MenuName LETTER %N"), std::string::npos);
  EXPECT_NE(c.row_text(20).find("See DOC for Further INFO !"), std::string::npos);
  // These are the panel's top-left and bottom-right corners after its five-blank indent.
  EXPECT_EQ(c.cell(4, 6).ch, 201);
  EXPECT_EQ(c.cell(23, 75).ch, 188);
}

}  // namespace
}  // namespace vk
