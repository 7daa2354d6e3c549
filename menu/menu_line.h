// The lines of a plain menu picture: the banner over the menu, and one
// 78-column line per entry of the menu storage file showing the door's key
// and name, its usage count from the game storage file and the entry's
// description (last player, date and time).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vk {

// LiveCat's exit entry; it and the entry after it become the footer line.
inline constexpr std::string_view kExitEntry = "[X] eXit Back to BBS";
inline constexpr std::string_view kUntriedDoor = "Please give this door a try!";
inline constexpr size_t kMenuWidth = 78;

// "V/K Menu on <bbs>  Sysop: <sysop>" centred between two "*" in 78
// columns. Throws Fault when the text is longer than 76 characters.
std::string banner_line(std::string_view bbs_name, std::string_view sysop_name);

struct MenuLine {
  std::string text;
  // The entry is LiveCat's exit entry: `text` is not framed and the picture
  // shows the footer line in its place.
  bool exit_entry = false;
};

// The menu line of one line of the menu storage file. `usage_list` holds the
// lines of the game storage file; its first line (the date) never counts.
// The count is that of the first list line whose door name occurs anywhere
// in the line. A storage line without a comma is an entry with no description.
MenuLine menu_line(std::string_view storage_line, const std::vector<std::string>& usage_list);

}  // namespace vk
