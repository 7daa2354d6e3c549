// Menu discovery and the menu header files. /O finds the board's LiveCat
// menus in LiveCat's menu list, /C in the door batch files; the sysop then
// types a short description per menu, and each described menu gets a
// <menu>.HDR file holding its column-title line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "run/run.h"

namespace vk {

inline constexpr std::string_view kMenuNameList = "mnames.lst";
inline constexpr std::string_view kHeaderQuestion = "                Is the above Info Correct y/N";
// The header screen has one field row per menu, rows 9 to 22.
inline constexpr size_t kOfferedMenus = 14;

// The text up to its first blank: all of it without a blank, empty when it
// begins with one.
std::string first_word(std::string_view text);

// The menu a door batch line names: nothing when the line (trimmed and in
// capitals) holds no "MONITOR.CFG"; otherwise what follows the first blank
// after "MONITOR.CFG", without blanks at its ends (empty when no blank
// follows).
std::optional<std::string> menu_named_by_batch_line(std::string_view line);

// The menus the header screen offers: the first 14 names that are not
// empty, in table order, so every field row belongs to a named menu.
std::vector<std::string> offered_menus(const std::vector<std::string>& names);

// Reads the configuration and fills the menu table from mnames.lst in the
// LiveCat directory (the first word of every line, empty ones included; all
// lines are kept). Throws Fault when the list is missing.
std::vector<std::string> read_menu_name_list(Run& run);

// Reads the configuration and looks through DOOR1.BAT to DOOR14.BAT of the
// current directory for the line that names MONITOR.CFG, showing the search.
// A MONITOR.CFG line with no name takes an empty entry.
std::vector<std::string> find_menus_in_door_batches(Run& run);

// The header screen: one description field beside each offered menu, then
// the header files. Without a menu to offer there is no screen.
void header_screen(Run& run, Keyboard& keyboard, const std::vector<std::string>& names);

// Replaces <LiveCat directory>\<menu>.HDR for every non-empty description,
// descriptions[i] belonging to offered[i].
void write_menu_headers(const Run& run, const std::vector<std::string>& offered,
                        const std::vector<std::string>& descriptions);

// Discovery by the command line ("/O": the menu list, else the batch files),
// then the header screen.
void run_menu_stage(Run& run, Keyboard& keyboard);

}  // namespace vk
