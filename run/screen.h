// The framed boxes of the console: title banner, status box, command-line
// box, playing box, framed panel and the after-configuration instructions.
// Every box is built by frame_centre(), a pure function.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.h"

namespace vk {

// `text` centred between the characters `left` and `right` in `width`
// columns; an odd padding puts the odd share on the left. Throws Fault when
// the text is longer than width - 2.
std::string frame_centre(std::string_view text, unsigned char left, unsigned char right, int width);

// Draws a three-line box from `first_row`, 60 columns wide after 10 blanks,
// in the colours fg on bg, and leaves the cursor at column 1 below it.
void draw_box(Screen& screen, int first_row, int fg, int bg, std::string_view text);

void title_banner(Console& console);
void status_box(Console& console, std::string_view message);
void command_line_box(Console& console, std::string_view command_line);
// Shows "Playing : " and the text without its last character.
void playing_box(Console& console, std::string_view text);
// The 70-column panel from row 4 to row 23 with `title` in row 5.
void framed_panel(Screen& screen, std::string_view title);
// A text centred in the panel's 70 columns at `row` (5 blanks, then the framed text).
void panel_line(Screen& screen, int row, std::string_view text);
void after_configuration_instructions(Console& console);

}  // namespace vk
