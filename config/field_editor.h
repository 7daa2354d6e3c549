// The full-screen field editor of the configuration screens. The screen is
// the store: the caller prints starting values into a rectangle, the sysop
// overtypes them with a freely moving cursor, and the rows are read back off
// the screen, one line of the output file per row.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/files.h"
#include "platform/keyboard.h"

namespace vk {

// A rectangle of the screen, rows and columns counted from 1, inclusive.
struct FieldArea {
  int top = 1;
  int bottom = 1;
  int left = 1;
  int right = 1;
};

// Which key ended an edit: Tab ("CONTINUE") or F1 ("REDO").
enum class EndWord { Continue, Redo };

// What typing past the end of a row does on a row other than the bottom
// one: run on into the next row (one value in several rows), or stop there,
// the character not taken and the cursor staying (each row its own value,
// such as a menu's description). Either way such a row holds right - left
// characters and the bottom row right - left + 1; Delete in the right
// column goes on to the next row in both.
enum class RowEnd { RunsOn, Stops };

// Blanks every cell of the area in fg on bg and leaves those colours set, so
// the starting values printed next take them.
void paint_field_area(Screen& screen, FieldArea area, int fg, int bg);

// Lets the sysop edit the area until Tab or F1, starting at (top, left) in
// the colours current at the call. The console is drawn before every poll.
// Needs top <= bottom and left <= right. Throws what the keyboard throws.
EndWord edit_field_area(Console& console, Keyboard& keyboard, FieldArea area,
                        RowEnd row_end = RowEnd::RunsOn);

// What a row of the area gives to the output: its characters from left to
// right, code 4 taken as a blank, blanks removed at both ends.
std::string field_row_text(const Screen& screen, int row, int left, int right);

// What the area saves: one line per row (field_row_text), sweeping each
// cell to yellow on blue as it is read. `right` may lie beyond the edited
// area's right column.
std::vector<std::string> field_area_lines(Screen& screen, FieldArea area);

// The lines of field_area_lines(), each ended by CR LF.
std::string field_area_text(Screen& screen, FieldArea area);

// Writes field_area_text() to `output`, then closes it.
void write_field_area(Screen& screen, FieldArea area, File& output);

}  // namespace vk
