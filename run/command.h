// The command line, read once at the start of a run: which job it asks for
// and, for a door launch, its words. Every job receives this value; none
// reads the command-line text again.
#pragma once

#include <string>
#include <string_view>

namespace vk {

enum class Job {
  None,            // an empty command line
  Launch,          // "SPACE A 3": a LiveCat door launch
  SpecialLaunch,   // "/SPECIAL [TRADE WARS] 3": a door started outside LiveCat
  PlainBulletins,  // /A: the bulletins without colour codes
  Bulletins,       // /B
  ZeroCounts,      // /ZERO
  ConfigureHome,   // /C: configure from the board's home directory
  ConfigureHere,   // /O: configure anywhere, menus from LiveCat's menu list
  Upgrade,         // /U: upgrade an older configuration file
};

inline constexpr std::string_view kSpecialSwitch = "/SPECIAL";

// The words of a launch command, as the door batch files write them.
struct LaunchWords {
  std::string menu_name;
  // Normal form: the door key, "[A]" or "[]". Special form: the door name
  // from between its two delimiters, as typed.
  std::string door;
  std::string node_number;
};

struct Command {
  Job job = Job::None;
  // The command line as the command-line box shows it: leading and trailing
  // blanks dropped, letters a-z in capitals.
  std::string text;
  // Set for Job::Launch and Job::SpecialLaunch.
  LaunchWords launch;

  bool is_bulletin_job() const {
    return job == Job::PlainBulletins || job == Job::Bulletins || job == Job::ZeroCounts;
  }
  bool is_configuration_job() const {
    return job == Job::ConfigureHome || job == Job::ConfigureHere || job == Job::Upgrade;
  }
};

// Reads the command tail DOS would hand over (the arguments joined by
// blanks). A switch is the whole tail, in any case ("/b" is /B); any other
// tail is a launch. A launch tail without a blank, or holding a control
// character, leaves every word empty. The node number of the normal form is
// the one character two places after the door letter; the special form's
// node is what follows its closing delimiter and a blank.
Command read_command(std::string_view command_tail);

}  // namespace vk
