// The upgrade of an older installation: its VK-MENU.CFG held seven settings
// lines and then the node paths. The values are carried into the settings
// and node path table the configuration editor starts from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace vk {

inline constexpr std::string_view kReadingOldConfiguration = "Reading Old vk-menu.cfg file";

// Stores the lines of an older configuration: sysop name, BBS name and the
// reserved line upper-cased and trimmed, colour codes trimmed, the LiveCat
// directory upper-cased only, stat file and bulletin trimmed; lines 8 onward
// are node paths 1, 2, ... (trimmed, every one kept). Node entries past the
// last line keep what they held; the other settings are left alone. Throws
// Fault when fewer than 7 lines are given.
void parse_old_configuration(const std::vector<std::string>& lines, Config& config);

// Reads the older VK-MENU.CFG of the current directory into run.config, with
// the pending error message kReadingOldConfiguration while it reads. Throws
// Fault when the file is missing, locked or shorter than seven lines.
void read_old_configuration(Run& run);

}  // namespace vk
