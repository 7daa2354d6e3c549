#include "launch/launch_command.h"

#include "launch/drop_file.h"
#include "run/text.h"

namespace vk {

LaunchCommand launch_command(const Command& command) {
  LaunchCommand launch;
  launch.menu_name = command.launch.menu_name;
  launch.door = command.launch.door;
  launch.node_number = command.launch.node_number;
  launch.special = command.job == Job::SpecialLaunch;
  // The name becomes a key of the game storage file, so it is cleaned as a
  // caller's name is: a comma in it would split its record at every count.
  if (launch.special) launch.door = clean_player_name(launch.door);
  return launch;
}

bool is_menu_name(std::string_view menu_name) {
  // A menu's files are its name with an extension, so a name holding a dot
  // would name another file (SPACE.IMG, VK-USER.STR); wildcards and the
  // characters DOS forbids in names cannot name a menu either.
  return !menu_name.empty() &&
         menu_name.find_first_of(".\\/:*?\"<>|+=;,[]") == std::string_view::npos;
}

std::string_view command_problem(LaunchCommand& command) {
  if (command.menu_name.empty() || command.door.empty() || command.node_number.empty())
    return kCommandIncorrect;
  if (!command.special && !is_menu_name(command.menu_name)) return kCommandIncorrect;
  // A whole number, and short enough to be one: no board has a billion nodes.
  const std::string& word = command.node_number;
  if (word.size() > 9 || word.find_first_not_of("0123456789") != std::string::npos)
    return kCommandIncorrect;
  command.node = std::stol(word);
  if (command.node == 0) return kCommandNodeZero;
  return {};
}

std::string_view node_problem(const LaunchCommand& command, const Config& config) {
  if (command.node < 1 || static_cast<size_t>(command.node) > config.node_lines)
    return kCommandIncorrect;
  return {};
}

}  // namespace vk
