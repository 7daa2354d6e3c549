// The launch command that every LiveCat door batch file starts with:
// "VK-MENU SPACE A 3" (menu, door letter, node) or the special form
// "VK-MENU /SPECIAL [TRADE WARS] 3" for a door started outside LiveCat, as
// the launch uses it, and the checks it must pass before anything is counted.
#pragma once

#include <string>
#include <string_view>

#include "run/command.h"

namespace vk {

inline constexpr std::string_view kCommandIncorrect = "Command Line Incorrect!  Exiting...";
inline constexpr std::string_view kCommandNodeZero = "Command Line Incorrect!  Node=0  Exiting...";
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

// The launch command of a Job::Launch or Job::SpecialLaunch command line.
LaunchCommand launch_command(const Command& command);

// True when the menu name may name files in the LiveCat directory: a DOS
// name without an extension, so no dot, no drive or directory separator, no
// wildcard and none of the characters DOS forbids in names.
bool is_menu_name(std::string_view menu_name);

// The message that rejects the command, or empty when it may run: a missing
// word or a name that is no menu gives kCommandIncorrect, a node number that
// reads as 0 gives kCommandNodeZero.
std::string_view command_problem(const LaunchCommand& command);

}  // namespace vk
