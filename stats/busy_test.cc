/*
 * Tests drive BusyIndicator against a Screen and read back the seven cells at row 1, columns 73 to
 * 79. They check the step order and its wrap, the colour and cursor after a draw, and that end()
 * blanks the cells and keeps them blank.
 */
#include "stats/busy.h"

#include <gtest/gtest.h>

#include <string>

namespace vk {
namespace {

// Columns 73 to 79 of row 1, where the indicator stands.
std::string indicator_cells(const Screen& screen) {
  // row_text is indexed from 0, so offset 72 is column 73: the filled-row test shows 72 cells
  // before the indicator and one after it.
  return screen.row_text(1).substr(72, 7);
}

TEST(BusyIndicator, TurnsThroughTheCycleAndShowsBusyAloneOnTheEmptyStep) {
  Screen screen;
  BusyIndicator busy(screen);
  const struct {
    const char* state;
    const char* shown;
  } steps[] = {{"/", "Busy / "}, {"-", "Busy - "}, {"\\", "Busy \\ "}, {"|", "Busy | "},
               {"", "Busy   "},  {"/", "Busy / "}, {"-", "Busy - "}};
  for (const auto& step : steps) {
    busy.advance();
    EXPECT_EQ(busy.state(), step.state);
    EXPECT_EQ(indicator_cells(screen), step.shown);
  }
}

TEST(BusyIndicator, DrawsBrightWhiteOnBlackAtRowOneColumnSeventyThree) {
  Screen screen;
  // This colour is set before the indicator exists and must not reach its cells, because advance()
  // sets its own colour each time.
  screen.set_colour(14, 4);
  BusyIndicator busy(screen);
  busy.advance();
  // Column 72 is left untouched. Column 73 holds 'B', and "Busy /" puts '/' six columns on, at
  // column 78.
  EXPECT_EQ(screen.cell(1, 72), (Cell{' ', 7, 0}));
  EXPECT_EQ(screen.cell(1, 73), (Cell{'B', 15, 0}));
  EXPECT_EQ(screen.cell(1, 78), (Cell{'/', 15, 0}));
  EXPECT_EQ(screen.row(), 2);  // the line is ended
}

TEST(BusyIndicator, EndBlanksTheIndicatorAndStaysEnded) {
  Screen screen;
  screen.locate(1, 1);
  // A row full of 'x' shows exactly which cells blank() clears: the 72 cells before and column 80
  // after are kept.
  screen.print(std::string(80, 'x'));
  BusyIndicator busy(screen);
  busy.advance();
  busy.end();
  EXPECT_EQ(busy.state(), "END");
  EXPECT_EQ(screen.row_text(1), std::string(72, 'x') + std::string(7, ' ') + "x");
  busy.advance();
  EXPECT_EQ(busy.state(), "END");
  EXPECT_EQ(indicator_cells(screen), std::string(7, ' '));
}

}  // namespace
}  // namespace vk
