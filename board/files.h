// The board's files: every name the jobs read or write in the LiveCat
// directory and the current directory. Names are DOS names, so every
// spelling denotes the one file; each use keeps the spelling the board's
// runs have always shown. The run's own files (the lock file, the work file
// and the error log) are named in run/dispatch.h.
#pragma once

#include <string>
#include <string_view>

#include "run/dispatch.h"

namespace vk {

// The names under which a totals file is tested, read, replaced and created.
struct TotalsNames {
  std::string_view exists;
  std::string_view read;
  std::string_view copy;
  std::string_view create;
};

// Launches per player and launches per door.
inline constexpr TotalsNames kUserStorage{"VK-USER.Str", "VK-USER.Str", "VK-USER.str",
                                          "VK-USER.STR"};
inline constexpr TotalsNames kGameStorage{"VK-MENU.Str", "VK-MENU.STR", "VK-MENU.str",
                                          "VK-MENU.STR"};

// The activity log, one record per launch, only ever appended.
inline constexpr std::string_view kActivityLog = "VELOTRAK.LOG";

// The work file: the menu image's entries, one a line, while a launch runs.
inline constexpr std::string_view kWorkFileWritten = kWorkFile;
inline constexpr std::string_view kWorkFileRead = "menuwork.txt";

// The statistics screen files, in the current directory.
inline constexpr std::string_view kUserScreenFile = "VK-USER.SCR";
inline constexpr std::string_view kGameScreenFile = "VK-GAME.SCR";

// The footer's exclusion list.
inline constexpr std::string_view kExclusionFile = "EXCLUDE.VKM";

// A menu's own files in the LiveCat directory: its name and an extension.
enum class MenuFile {
  Image,          // <menu>.img, LiveCat's menu image
  Storage,        // <menu>.str, the entries and their last launches
  Header,         // <menu>.hdr, the column-title line
  PlainPicture,   // <menu>.asc
  ColourPicture,  // <menu>.scr
};

// The name of a menu's file, without the directory.
std::string menu_file_name(std::string_view menu_name, MenuFile file);

}  // namespace vk
