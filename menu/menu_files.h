// Rebuilding a LiveCat menu's display files: <menu>.asc (plain picture) and
// <menu>.scr (the same picture in ANSI colours) in the LiveCat directory.
#pragma once

#include <string>

#include "run/run.h"

namespace vk {

// Rebuilds <menu>.asc and <menu>.scr from VK-MENU.STR, <menu>.STR,
// <menu>.hdr and the configuration, through the temporaries <menu>.aaa and
// <menu>.bbb, which are copied over the display files and deleted. Throws
// Fault when VK-MENU.STR or <menu>.STR is missing or unreadable; a missing
// <menu>.hdr gives a column-title line with no description.
void build_menu_files(Run& run, const std::string& menu_name);

}  // namespace vk
