// The launch command that every LiveCat door batch file starts with:
// "VK-MENU SPACE A 3" (menu, door letter, node) or the special form
// "VK-MENU /SPECIAL [TRADE WARS] 3" for a door started outside LiveCat, as
// the launch uses it, and the checks it must pass before anything is counted.
#pragma once

#include <string>
#include <string_view>

#include "run/command.h"
#include "run/run.h"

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
  // The node number, once command_problem() found the word a whole number.
  long node = 0;
  bool special = false;
};

// The launch command of a Job::Launch or Job::SpecialLaunch command line.
LaunchCommand launch_command(const Command& command);

// True when the menu name may name files in the LiveCat directory: a DOS
// name without an extension, so no dot, no drive or directory separator, no
// wildcard and none of the characters DOS forbids in names.
bool is_menu_name(std::string_view menu_name);

// The message that rejects the command, or empty when it may run: a missing
// word, a name that is no menu or a node word that is not a whole number
// gives kCommandIncorrect, a node number 0 gives kCommandNodeZero. Sets
// command.node when the node word is a whole number.
std::string_view command_problem(LaunchCommand& command);

// The message that rejects a node the configuration does not hold (nodes 1
// to config.node_lines are the board's), or empty.
std::string_view node_problem(const LaunchCommand& command, const Config& config);

}  // namespace vk
