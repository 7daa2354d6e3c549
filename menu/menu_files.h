// Rebuilding a LiveCat menu's display files: <menu>.asc (plain picture) and
// <menu>.scr (the same picture in ANSI colours) in the LiveCat directory.
#pragma once

#include <string>

#include "run/run.h"

namespace vk {

// Rebuilds <menu>.asc and <menu>.scr from VK-MENU.STR, <menu>.STR,
// <menu>.hdr and the configuration, each through a temporary of its own
// beside it that is put in its place whole (a display file that cannot be
// replaced keeps its last picture). Throws
// Fault when VK-MENU.STR or <menu>.STR is missing or unreadable; a missing
// <menu>.hdr gives a column-title line with no description.
void build_menu_files(Run& run, const std::string& menu_name);

}  // namespace vk
