/*
 * Loads the older VK-MENU.CFG layout into a Config: seven settings lines, then one node path per
 * remaining line.
 */
#include "config/upgrade.h"

#include "config/config_file.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/text.h"

namespace vk {

void parse_old_configuration(const std::vector<std::string>& lines, Config& config) {
  if (lines.size() < 7)
    throw Fault(kReadPastEnd, "the older VK-MENU.CFG holds " + std::to_string(lines.size()) +
                                  " lines; 7 settings lines are needed");
  config.sysop_name = trim(upper(lines[0]));
  config.bbs_name = trim(upper(lines[1]));
  config.reserved = trim(upper(lines[2]));
  config.colour_codes = trim(lines[3]);
  config.livecat_dir = upper(lines[4]);
  config.stat_file = trim(lines[5]);
  config.bulletin_file = trim(lines[6]);
  size_t nodes = lines.size() - 7;
  if (config.node_paths.size() < nodes + 1) config.node_paths.resize(nodes + 1);
  for (size_t k = 1; k <= nodes; ++k) config.node_paths[k] = trim(lines[6 + k]);
}

void read_old_configuration(Run& run) {
  run.pending_error = std::string(kReadingOldConfiguration);
  parse_old_configuration(configuration_file_lines(), run.config);
  // Cleared only after parsing succeeds, so a thrown Fault leaves the message in pending_error.
  run.pending_error.clear();
}

}  // namespace vk
