#include "run/command.h"

#include "run/text.h"

namespace vk {

namespace {

struct Switch {
  std::string_view text;
  Job job;
};

constexpr Switch kSwitches[] = {
    {"/A", Job::PlainBulletins}, {"/B", Job::Bulletins},     {"/ZERO", Job::ZeroCounts},
    {"/C", Job::ConfigureHome},  {"/O", Job::ConfigureHere}, {"/U", Job::Upgrade},
};

bool has_control_characters(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

// The special name sits between two delimiters of the sysop's choosing; it
// is found by taking the node number to be the one character at the end of
// the tail, its blank and the closing delimiter before it.
std::string special_name(std::string_view tail, size_t blank) {
  size_t from = blank + 1;
  if (tail.size() < from + 1) return {};
  std::string inner = trim(tail.substr(from, tail.size() - from - 1));
  if (inner.size() < 2) return {};
  return trim(std::string_view(inner).substr(1, inner.size() - 2));
}

// `tail`: leading blanks dropped, capitals, trailing blanks kept.
LaunchWords launch_words(std::string_view tail, bool special) {
  LaunchWords words;
  // No batch file writes control characters; in a name they would end up in
  // file names, logs and the callers' screens.
  if (has_control_characters(tail)) return words;
  size_t blank = tail.find(' ');
  if (blank == std::string_view::npos) return words;
  words.menu_name = std::string(tail.substr(0, blank));
  if (special) {
    words.door = special_name(tail, blank);
    // "/SPECIAL", the blank, the two delimiters and the blank before the node.
    size_t node_from = kSpecialSwitch.size() + 3 + words.door.size();
    if (node_from < tail.size()) words.node_number = trim(tail.substr(node_from));
    return words;
  }
  std::string letter = blank + 1 < tail.size() ? std::string(1, tail[blank + 1]) : "";
  words.door = std::string("[").append(trim(letter)).append("]");
  if (blank + 3 < tail.size()) words.node_number = std::string(1, tail[blank + 3]);
  return words;
}

}  // namespace

Command read_command(std::string_view command_tail) {
  const std::string tail = upper(trim_left(command_tail));
  Command command;
  command.text = trim_right(tail);
  if (tail.empty()) return command;
  for (const Switch& s : kSwitches) {
    if (tail == s.text) {
      command.job = s.job;
      return command;
    }
  }
  const bool special = tail.starts_with(std::string(kSpecialSwitch) + " ");
  command.job = special ? Job::SpecialLaunch : Job::Launch;
  command.launch = launch_words(tail, special);
  return command;
}

}  // namespace vk
