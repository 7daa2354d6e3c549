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

// `tail`: leading blanks dropped, capitals, trailing blanks kept.
LaunchWords launch_words(std::string_view tail, bool special) {
  LaunchWords words;
  // No batch file writes control characters; in a name they would end up in
  // file names, logs and the callers' screens.
  if (has_control_characters(tail)) return words;
  const std::string text = trim_right(tail);
  size_t blank = text.find(' ');
  if (blank == std::string::npos) return words;
  words.menu_name = text.substr(0, blank);
  if (special) {
    // The node is the last word; the name lies between the delimiters of
    // the sysop's choosing before it, whatever its length.
    size_t last = text.rfind(' ');
    if (last == blank) return words;
    words.node_number = text.substr(last + 1);
    std::string inner = trim(std::string_view(text).substr(blank + 1, last - blank - 1));
    if (inner.size() >= 2) words.door = trim(std::string_view(inner).substr(1, inner.size() - 2));
    return words;
  }
  // The door letter is the one character after the blank; a blank and the
  // node word follow it.
  std::string letter = blank + 1 < text.size() ? std::string(1, text[blank + 1]) : "";
  words.door = std::string("[").append(trim(letter)).append("]");
  if (blank + 3 < text.size() && text[blank + 2] == ' ')
    words.node_number = trim(std::string_view(text).substr(blank + 3));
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

Command read_command_line(const std::vector<std::string>& args) {
  Options options;
  size_t at = 0;
  std::string problem;
  bool help = false, version = false;
  for (; at < args.size() && args[at].starts_with("-"); ++at) {
    const std::string& option = args[at];
    auto value = [&](std::optional<std::string>& into) {
      if (at + 1 >= args.size()) {
        if (problem.empty()) problem = option + " needs a value";
        return;
      }
      into = args[++at];
    };
    if (option == "-h" || option == "--help") {
      help = true;
    } else if (option == "-V" || option == "--version") {
      version = true;
    } else if (option == "-q" || option == "--quiet") {
      options.quiet = true;
    } else if (option == "--dropfile") {
      value(options.drop_file);
    } else if (option == "--user") {
      value(options.user);
    } else if (problem.empty()) {
      problem = "unknown option " + option;
    }
  }
  Command command;
  if (help || version) {
    command.job = help ? Job::Help : Job::Version;
  } else if (!problem.empty()) {
    command.job = Job::UsageError;
    command.usage_problem = problem;
  } else {
    std::string tail;
    for (size_t i = at; i < args.size(); ++i) {
      if (i > at) tail += ' ';
      tail += args[i];
    }
    command = read_command(tail);
  }
  command.options = options;
  return command;
}

}  // namespace vk
