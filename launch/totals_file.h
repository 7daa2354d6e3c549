// Totals files: the user storage file VK-USER.STR (launches per player) and
// the game storage file VK-MENU.STR (launches per door). Line 1 is the date
// the file was begun (MM-DD-YYYY); every further line is "key,count".
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "run/run.h"

namespace vk {

// The names under which a totals file is tested, read, replaced and created
// (DOS names: every form denotes the one file).
struct TotalsNames {
  std::string_view exists;
  std::string_view read;
  std::string_view copy;
  std::string_view create;
};

inline constexpr TotalsNames kUserStorage{"VK-USER.Str", "VK-USER.Str", "VK-USER.str",
                                          "VK-USER.STR"};
inline constexpr TotalsNames kGameStorage{"VK-MENU.Str", "VK-MENU.STR", "VK-MENU.str",
                                          "VK-MENU.STR"};

// True when the line is a record of the key: the text before its first comma
// equals the key, both without blanks at their ends. Line 1 (no comma) never is.
bool is_record_of(std::string_view line, std::string_view key);

// One line of a totals file after a launch of `key`: a record of the key
// becomes its first field and the count plus one ("2.5" gives 3.5, a count
// that is not a number starts again at 1); any other line stays as it is.
std::string counted_line(std::string_view line, std::string_view key);

// The record of a key counted for the first time: "key,1".
std::string first_record(std::string_view key);

// Puts a finished temporary in place of a file, whole, and erases the
// temporary; returns 0 or a DOS error code (move_file's contract).
using ReplaceFile = PlaceFile;

// Counts one launch of `key` in the totals file of the LiveCat directory:
// streams it through a temporary of its own beside the file, appends a new
// key, and puts the temporary in its place while the totals file stays locked, so no other count
// can slip in between. Creates the file (today's date, "key,1") when it is missing or holds no
// text. Throws Fault when any step fails, the replacement included; the totals file is then left as
// it was.
void count_launch(const Run& run, const TotalsNames& names, std::string_view key,
                  ReplaceFile replace = move_file);

}  // namespace vk
