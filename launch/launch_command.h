// The words of the launch command that every LiveCat door batch file starts
// with: "VK-MENU SPACE A 3" (menu, door letter, node) or the special form
// "VK-MENU /SPECIAL [TRADE WARS] 3" for a door started outside LiveCat.
#pragma once

#include <string>
#include <string_view>

namespace vk {

inline constexpr std::string_view kCommandIncorrect = "Command Line Incorrect!  Exiting...";
inline constexpr std::string_view kCommandNodeZero = "Command Line Incorrect!  Node=0  Exiting...";
inline constexpr std::string_view kSpecialSwitch = "/SPECIAL";
// The menu name that marks the special form once the command is checked.
inline constexpr std::string_view kSpecialMenu = "OTHER";

struct LaunchCommand {
  std::string menu_name;
  // Normal form: the door key, "[A]" or "[]"; special form: the door name
  // taken from between its delimiters, cleaned as a caller's name is (a comma
  // becomes a blank).
  std::string door;
  std::string node_number;
  bool special = false;
};

// Splits the raw command tail (leading blanks dropped, capitals, trailing
// blanks kept) into its words as the batch files write them. A tail without
// a blank, or holding a control character, leaves every word empty. The node
// number of the normal form is the one character two places after the door
// letter.
LaunchCommand split_launch_command(std::string_view raw_tail);

// True when the menu name may name files in the LiveCat directory: a DOS
// name without an extension, so no dot, no drive or directory separator, no
// wildcard and none of the characters DOS forbids in names.
bool is_menu_name(std::string_view menu_name);

// The message that rejects the command, or empty when it may run: a missing
// word or a name that is no menu gives kCommandIncorrect, a node number that
// reads as 0 gives kCommandNodeZero.
std::string_view command_problem(const LaunchCommand& command);

}  // namespace vk
