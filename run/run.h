// The state of one run of the program: the command it was started with, the
// pending error message, the configuration, and the console and clock the
// run works with.
// Every job receives the Run; nothing else is global.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "run/command.h"

namespace vk {

inline constexpr std::string_view kVersionText = "0.995";

// The settings of VK-MENU.CFG, as the reader stores them.
struct Config {
  std::string sysop_name;     // line 1, capitals, trimmed
  std::string bbs_name;       // line 2, capitals, trimmed
  std::string reserved;       // line 3, capitals, trimmed
  std::string colour_codes;   // line 4, e.g. "2,1"
  std::string ansi_hello1;    // line 5
  std::string ascii_hello1;   // line 6
  std::string ansi_hello2;    // line 7
  std::string ascii_hello2;   // line 8
  std::string at_codes;       // line 9, "Y" for @-codes
  std::string alias_flag;     // line 10, "Y" for alias names
  std::string livecat_dir;    // line 11, capitals, not trimmed
  std::string stat_file;      // line 12
  std::string bulletin_file;  // line 13
  std::string log_bulletin;   // line 14
  std::string sysop_alias;    // line 15
  // Index = node number; entry 0 is always empty. Holds every node line.
  std::vector<std::string> node_paths = std::vector<std::string>(101);
  // The node lines the file holds: nodes 1 to node_lines are the board's.
  size_t node_lines = 0;

  // The node path of node n, empty for a node the configuration lacks.
  std::string node_path(long n) const;
};

class Run {
 public:
  Run(Console& console, Clock& clock, std::string_view command_tail);
  Run(Console& console, Clock& clock, Command command);

  Console& console;
  Clock& clock;
  const Command command;  // read once from the command tail
  std::string pending_error;
  Config config;

  // A file in the LiveCat directory: the setting, a backslash, the name.
  std::string livecat(std::string_view name) const;
  // Shows the status box and makes the message the pending error message.
  void status(std::string_view message);
  // The timed wait; the screen is drawn first.
  void wait(int seconds);
  std::string today() const;  // MM-DD-YYYY
};

// Opening and replacing the board's files inside a run that holds the node
// lock. No other run of the board holds such a file then, so a sharing
// conflict comes from outside the board's runs (a backup, an editor, the
// sysop's script): it is tried again for up to two seconds before it is a
// fault.
File open_retrying(const Run& run, std::string_view dos_path, OpenMode mode,
                   std::int64_t max_bytes = -1);
void replace_retrying(const Run& run, std::string_view dos_path, std::string_view bytes);

// A fault raised on purpose with the message already pending (a wrong
// command line, a lock conflict): the error exit logs the pending message.
[[noreturn]] void fail(Run& run, std::string_view message);

}  // namespace vk
