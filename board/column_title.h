// The column-title line: the 78-column heading over a menu's entries, naming
// the columns Game, Usage, Last Player, Date and Time, with the menu's short
// description in it. It is the content of a menu header file <menu>.HDR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vk {

// Room for the menu's description, from column 11 to column 29.
inline constexpr size_t kDescriptionColumn = 11;
inline constexpr size_t kDescriptionWidth = 19;

// The 78-column column-title line with `description` written over its blanks
// from column 11: at most 19 characters of it, so column 10 and the headings
// always stay in place. An empty description leaves the blanks.
std::string column_title_line(std::string_view description);

// The text that marks the column-title line in a menu picture: character 196,
// then " Date ".
inline constexpr std::string_view kColumnTitleMark = "\xC4 Date ";

}  // namespace vk
