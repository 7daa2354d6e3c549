// The command footer of a menu picture: one 78-column line that closes the
// frame and lists the commands a caller can type at a LiveCat menu. The
// sysop drops [COLOR], [BYE] or [SCORE] for all menus by naming them, one
// word a line, in EXCLUDE.VKM in the LiveCat directory.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "board/files.h"
#include "run/run.h"

namespace vk {

// The footer line is recognised in the plain picture by this character (╙).
inline constexpr char kFooterMark = '\xD3';

// The words an exclusion file names: each line upper-cased and trimmed of
// blanks. Only "BYE", "COLOR" and "SCORE" exclude anything.
std::set<std::string> exclusion_words(const std::vector<std::string>& lines);

// The footer line when there is an exclusion file, with the items whose
// words are in `excluded` left out. Always 78 characters.
std::string footer_line(const std::set<std::string>& excluded);

// The fixed footer line of a board without an exclusion file (two rule
// characters at each end instead of the one and three of footer_line({})).
std::string footer_line_without_exclusions();

// The footer line for the board: reads EXCLUDE.VKM from the LiveCat
// directory when it exists. Throws Fault when it exists but cannot be read.
std::string make_footer_line(const Run& run);

}  // namespace vk
