/*
 * Draws the configuration frame and places text on it, and repeats the field editor until the
 * sysop confirms. Before each question, and again after any reply but "Y", the question row is
 * blanked for 63 columns from column 10, so an earlier question or reply leaves no trace.
 */
#include "config/config_screen.h"

#include <string>

#include "run/screen.h"
#include "run/text.h"

namespace vk {

void configuration_frame(Console& console) {
  title_banner(console);
  framed_panel(console, kConfigurationTitle);
  console.set_colour(15, 1);
}

void blank_row(Screen& screen, int row, int col, int count) {
  screen.locate(row, col);
  screen.print(std::string(static_cast<size_t>(count), ' '));
}

void print_at(Screen& screen, int row, int col, std::string_view text) {
  screen.locate(row, col);
  screen.print(text);
}

void edit_until_confirmed(Run& run, Keyboard& keyboard, FieldArea area, std::string_view question,
                          int question_row, RowEnd row_end) {
  Console& console = run.console;
  for (;;) {
    edit_field_area(console, keyboard, area, row_end);
    console.set_colour(15, 1);
    blank_row(console, question_row, 10, 63);
    print_at(console, question_row, 10, std::string(question) + "? ");
    std::string reply = trim(keyboard.read_line());
    // The reply is trimmed and upper-cased, so " y " confirms as well.
    if (upper(reply) == "Y") return;
    blank_row(console, question_row, 10, 63);
    // Colours 0 on 15 are set before the next edit, while a confirmed reply returns with 15 on 1
    // still set.
    console.set_colour(0, 15);
  }
}

}  // namespace vk
