/*
 * Reads VK-MENU.CFG into a Config and turns a Config back into lines. The fifteen settings lines
 * match Config fields by position through one table, and every line after them becomes a node path
 * from 1 up. Both readers set run.pending_error before reading and clear it only after parsing
 * succeeds, so a Fault from the open or the parse leaves kConfigMissing set.
 */
#include "config/config_file.h"

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "run/text.h"

namespace vk {

namespace {

// n must be 1 to 15, the table's positions. The table order is the order of the lines in the file.
std::string* setting(Config& c, int line) {
  std::string* table[] = {&c.sysop_name,    &c.bbs_name,     &c.reserved,    &c.colour_codes,
                          &c.ansi_hello1,   &c.ascii_hello1, &c.ansi_hello2, &c.ascii_hello2,
                          &c.at_codes,      &c.alias_flag,   &c.livecat_dir, &c.stat_file,
                          &c.bulletin_file, &c.log_bulletin, &c.sysop_alias};
  return table[line - 1];
}

}  // namespace

void parse_configuration(const std::vector<std::string>& lines, Config& config) {
  if (lines.size() < 15)
    throw Fault(kReadPastEnd, "VK-MENU.CFG holds " + std::to_string(lines.size()) +
                                  " lines; 15 settings lines are needed");
  for (int n = 1; n <= 15; ++n) {
    const std::string& line = lines[n - 1];
    std::string value;
    if (n <= 3)
      value = trim(upper(line));
    else if (n == 11)
      value = upper(line);
    else
      value = trim(line);
    *setting(config, n) = value;
  }
  size_t nodes = lines.size() - 15;
  // The table only grows, so entries past this file's nodes keep what they held. Entry 0 is
  // cleared because nodes count from 1.
  if (config.node_paths.size() < nodes + 1) config.node_paths.resize(nodes + 1);
  config.node_paths[0].clear();
  for (size_t k = 1; k <= nodes; ++k) config.node_paths[k] = trim(lines[14 + k]);
  config.node_lines = nodes;
}

std::vector<std::string> configuration_file_lines() {
  File file = File::open(kConfigFile, OpenMode::ReadShared, kMaxConfigBytes);
  std::vector<std::string> lines;
  while (!file.at_end()) lines.push_back(file.read_line());
  file.close();
  return lines;
}

void read_configuration(Run& run) {
  run.pending_error = std::string(kConfigMissing);
  parse_configuration(configuration_file_lines(), run.config);
  run.pending_error.clear();
}

void read_configuration_unlocked(Run& run) {
  run.pending_error = std::string(kConfigMissing);
  LineReader file =
      LineReader::open(kConfigFile, {CtrlZ::EndsText, kMaxLineBytes, kMaxConfigBytes});
  std::vector<std::string> lines;
  LineReader::Line line;
  while (file.next(line)) lines.emplace_back(line.text);
  parse_configuration(lines, run.config);
  run.pending_error.clear();
}

std::optional<std::vector<std::string>> current_configuration_lines() {
  if (!entry_exists(kConfigFile)) return std::nullopt;
  std::vector<std::string> lines = configuration_file_lines();
  if (lines.size() < 15) return std::nullopt;
  return lines;
}

std::vector<std::string> configuration_lines(const Config& c) {
  // setting needs a non-const Config, hence the copy.
  Config copy = c;
  std::vector<std::string> lines;
  for (int n = 1; n <= 15; ++n) lines.push_back(trim(*setting(copy, n)));
  for (int n = 1; n <= 15; ++n)
    lines.push_back(n < static_cast<int>(c.node_paths.size()) ? trim(c.node_paths[n]) : "");
  return lines;
}

}  // namespace vk
