/*
 * Draws the console's framed boxes out of one-byte box characters. Each box line is first built as
 * a string: rule() makes the top and bottom edges and frame_centre() makes the text line.
 * indented_line() then prints it: it sets the indent colour, prints the blanks and switches to the
 * box colours. draw_box() places the 60-column boxes ten blanks in, at rows 1, 6, 14 and 18.
 * framed_panel() and panel_line() lay out the 70-column panel five blanks in. The Console wrappers
 * also send the text they show to the transcript.
 */
#include "run/screen.h"

#include "platform/fault.h"
#include "run/run.h"

namespace vk {

namespace {

// Box characters named by their position. They are kept unsigned so values above 127 stay
// positive, and are cast to char only when placed in a string.
constexpr unsigned char kTopLeft = 201, kTopRight = 187, kBottomLeft = 200, kBottomRight = 188;
constexpr unsigned char kHorizontal = 205, kVertical = 186;

// A horizontal edge of `inner` + 2 characters; an inner of 58 gives the 60 columns that
// frame_centre() fills for draw_box().
std::string rule(unsigned char left, unsigned char right, int inner) {
  return std::string(1, static_cast<char>(left)) +
         std::string(inner, static_cast<char>(kHorizontal)) +
         std::string(1, static_cast<char>(right));
}

// Indentation in `indent_fg` on black, then `body` in the box colours.
void indented_line(Screen& screen, int indent, int indent_fg, int fg, int bg,
                   const std::string& body) {
  // The blanks go on background 0 so only the box itself carries `bg`. In the status box, column 1
  // of the middle row gets the indent colour 7.
  screen.set_colour(indent_fg, 0);
  screen.print(std::string(indent, ' '));
  screen.set_colour(fg, bg);
  screen.print_line(body);
}

}  // namespace

std::string frame_centre(std::string_view text, unsigned char left, unsigned char right,
                         int width) {
  // The two frame characters take 2 of `width`, and pad is what the blanks must fill: 60 - 55 - 2
  // = 3.
  int pad = width - static_cast<int>(text.size()) - 2;
  if (pad < 0)
    throw Fault(kBadArgument, "text of " + std::to_string(text.size()) +
                                  " characters does not fit a frame of " + std::to_string(width));
  int left_pad = pad / 2;
  // For an odd pad, the right side gets pad/2 rounded half to even and the left side gets the
  // rest. Pad 3 gives right 2 and left 1; pad 5 gives right 2 and left 3. An even pad splits
  // equally.
  if (pad % 2) {
    int half = pad / 2;
    int even = half % 2 == 0 ? half : half + 1;  // the halfway value rounded to even
    left_pad = pad - even;
  }
  return std::string(1, static_cast<char>(left)) + std::string(left_pad, ' ') + std::string(text) +
         std::string(pad - left_pad, ' ') + std::string(1, static_cast<char>(right));
}

void draw_box(Screen& screen, int first_row, int fg, int bg, std::string_view text) {
  // The text line is centred before anything is drawn, so text over 58 characters throws without
  // leaving a partial box on screen.
  std::string middle = frame_centre(text, kVertical, kVertical, 60);
  screen.locate(first_row, 1);
  // The box spans columns 11 to 70. The text line's indent is printed in colour 7 and the edges'
  // indent in 15.
  indented_line(screen, 10, 15, fg, bg, rule(kTopLeft, kTopRight, 58));
  indented_line(screen, 10, 7, fg, bg, middle);
  indented_line(screen, 10, 15, fg, bg, rule(kBottomLeft, kBottomRight, 58));
}

void title_banner(Console& console) {
  console.set_colour(15, 0);
  // The screen is cleared in white on black first, so everything outside the banner box is blank.
  console.clear();
  std::string text = "Velotrak Menu  V" + std::string(kVersionText);
  draw_box(console, 1, 15, 1, text);
  console.transcript(text);
}

void status_box(Console& console, std::string_view message) {
  // A long message (a long path in it) is shown cut to the box; the
  // pending error message keeps it whole.
  std::string shown(message.substr(0, 58));
  // 58 is the inner width of the 60-column frame, so the cut text always fits; the transcript
  // still gets the whole message.
  draw_box(console, 6, 15, 4, shown);
  console.transcript(message);
}

void command_line_box(Console& console, std::string_view command_line) {
  std::string text = "Command Line = " + std::string(command_line);
  // The 15-character prefix counts toward the cut, so at most 43 characters of the command line
  // show; the transcript gets the whole text.
  draw_box(console, 14, 15, 3, text.substr(0, 58));
  console.transcript(text);
}

void playing_box(Console& console, std::string_view text) {
  // The shown text is not cut, so a `text` longer than 49 characters (10 for the prefix plus 48
  // kept) makes frame_centre() throw.
  if (text.empty()) throw Fault(kBadArgument, "nothing to show in the playing box");
  std::string shown = "Playing : " + std::string(text.substr(0, text.size() - 1));
  draw_box(console, 18, 15, 10, shown);
  console.transcript(shown);
}

void panel_line(Screen& screen, int row, std::string_view text) {
  // The line spans columns 6 to 75; its inner 68 matches framed_panel()'s edges.
  std::string framed = frame_centre(text, kVertical, kVertical, 70);
  screen.locate(row, 1);
  indented_line(screen, 5, 7, 15, 1, framed);
}

void framed_panel(Screen& screen, std::string_view title) {
  screen.set_colour(15, 0);
  screen.print_line("");
  screen.set_colour(15, 1);
  screen.locate(4, 1);
  indented_line(screen, 5, 15, 15, 1, rule(kTopLeft, kTopRight, 68));
  panel_line(screen, 5, title);
  // Rows 6 to 22 become a framed blank interior, because seven blanks centre to an all-blank line.
  // Text written there later replaces a whole row.
  for (int row = 6; row <= 22; ++row) panel_line(screen, row, "       ");
  screen.locate(23, 1);
  indented_line(screen, 5, 15, 15, 1, rule(kBottomLeft, kBottomRight, 68));
}

void after_configuration_instructions(Console& console) {
  static const char* const kLines[] = {
      "You will now have to add the following command to the",
      "beginning of EACH of your LIVECAT(c) Door Batch Files",
      "using the LSEDIT program supplied with LIVECAT(c).",
      "VK-MENU MenuName LETTER %N",
      "VK-MENU is of course the VK-MENU program.",
      "MenuName is the NAME of the LIVECAT MENU",
      "LETTER is the LETTER CHOICE for Selecting the Specific Door in LC",
      "%N is the script code of the NODE running the door",
      "SO..... if you were running TRADEWARS 2002 Live Door and it",
      "was located in the LIVECAT(c) SPACE Menu Name Area and was",
      "selected by choice A from the door menu the correct command",
      "for using the VK-MENU would be:",
      "VK-MENU SPACE A %N",
      "",
      "See DOC for Further INFO !",
  };
  // The panel is drawn first; the fifteen lines then overwrite rows 6 to 20, leaving rows 21 and
  // 22 blank.
  framed_panel(console, " What's Left to Do? ");
  int k = 1;
  for (const char* line : kLines) {
    // k starts at 1, so the first line lands on row 6, just below the title.
    panel_line(console, 5 + k++, line);
    console.transcript(line);
  }
}

}  // namespace vk
