// What the configuration screens share: the configuration frame, blanking a
// stretch of a row, and the confirmation loop around the field editor.
#pragma once

#include <string_view>

#include "config/field_editor.h"
#include "platform/keyboard.h"
#include "run/run.h"

namespace vk {

inline constexpr std::string_view kConfigurationTitle =
    "Configuration Menu  ---  Hit TAB Key when Done to Save";

// The title banner and the framed panel titled kConfigurationTitle; leaves
// white on blue set for the labels.
void configuration_frame(Console& console);

// Writes `count` blanks from (row, col) in the current colours.
void blank_row(Screen& screen, int row, int col, int count);

// Prints `text` at (row, col) in the current colours.
void print_at(Screen& screen, int row, int col, std::string_view text);

// Edits `area` and asks `question` followed by "? " at (question_row, 10)
// until the sysop answers "Y" or "y"; any other reply, an empty one
// included, goes back to the edit with the screen as it stands. Leaves
// white on blue set.
void edit_until_confirmed(Run& run, Keyboard& keyboard, FieldArea area, std::string_view question,
                          int question_row, RowEnd row_end = RowEnd::RunsOn);

}  // namespace vk
