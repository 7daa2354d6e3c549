#include "launch/launch_command.h"

#include "launch/drop_file.h"
#include "run/text.h"

namespace vk {

namespace {

// The special name sits between two delimiters of the sysop's choosing; the
// node number is taken to be the one character at the end of the tail.
std::string special_name(std::string_view raw_tail, size_t blank) {
  size_t from = blank + 1;
  if (raw_tail.size() < from + 1) return {};
  std::string inner = trim(raw_tail.substr(from, raw_tail.size() - from - 1));
  if (inner.size() < 2) return {};
  return trim(std::string_view(inner).substr(1, inner.size() - 2));
}

bool has_control_characters(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

}  // namespace

LaunchCommand split_launch_command(std::string_view raw_tail) {
  LaunchCommand command;
  // No batch file writes control characters; in a name they would end up in
  // file names, logs and the callers' screens.
  if (has_control_characters(raw_tail)) return command;
  size_t blank = raw_tail.find(' ');
  if (blank == std::string_view::npos) return command;
  command.menu_name = std::string(raw_tail.substr(0, blank));
  if (command.menu_name == kSpecialSwitch) {
    command.special = true;
    command.door = special_name(raw_tail, blank);
    // "/SPECIAL", the blank, the two delimiters and the blank before the node.
    size_t node_from = kSpecialSwitch.size() + 3 + command.door.size();
    if (node_from < raw_tail.size()) command.node_number = trim(raw_tail.substr(node_from));
    // The name becomes a key of the game storage file, so it is cleaned as a
    // caller's name is: a comma in it would split its record at every count.
    command.door = clean_player_name(command.door);
    return command;
  }
  std::string letter = blank + 1 < raw_tail.size() ? std::string(1, raw_tail[blank + 1]) : "";
  command.door = std::string("[").append(trim(letter)).append("]");
  if (blank + 3 < raw_tail.size()) command.node_number = std::string(1, raw_tail[blank + 3]);
  return command;
}

bool is_menu_name(std::string_view menu_name) {
  // A menu's files are its name with an extension, so a name holding a dot
  // would name another file (SPACE.IMG, VK-USER.STR); wildcards and the
  // characters DOS forbids in names cannot name a menu either.
  return !menu_name.empty() &&
         menu_name.find_first_of(".\\/:*?\"<>|+=;,[]") == std::string_view::npos;
}

std::string_view command_problem(const LaunchCommand& command) {
  if (command.menu_name.empty() || command.door.empty() || command.node_number.empty())
    return kCommandIncorrect;
  if (!command.special && !is_menu_name(command.menu_name)) return kCommandIncorrect;
  if (leading_number(command.node_number) == 0) return kCommandNodeZero;
  return {};
}

}  // namespace vk
