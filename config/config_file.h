// VK-MENU.CFG: fifteen positional settings lines, then one line per node.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace vk {

inline constexpr std::string_view kConfigFile = "VK-MENU.CFG";
// A configuration is a few lines per node; a file this large is not one.
inline constexpr std::int64_t kMaxConfigBytes = 1 << 20;
inline constexpr std::string_view kConfigMissing =
    "VK-MENU.CFG file missing or data wrong in file - Start Program with VK-MENU /C to Cfg";

// Stores the lines of a configuration file as the reader does: lines 1-3
// upper-cased and trimmed, line 11 upper-cased only, the others trimmed;
// lines 16 onward are node paths 1, 2, ... Node entries past the last line
// keep what `config` held. Throws Fault when fewer than 15 lines are given.
void parse_configuration(const std::vector<std::string>& lines, Config& config);

// Reads VK-MENU.CFG in the current directory into run.config, with the
// pending error message set to kConfigMissing while it reads.
void read_configuration(Run& run);

// The same, taking no lock of any kind on the file, for a job that must
// never stand in the way of another run (the report). Safe because the
// editor replaces VK-MENU.CFG whole.
void read_configuration_unlocked(Run& run);

// Every line of VK-MENU.CFG in the current directory as it stands. Throws
// Fault when the file is missing or cannot be read.
std::vector<std::string> configuration_file_lines();

// The lines of VK-MENU.CFG in the current directory as they stand (case,
// blanks and all), when there is one in the current layout: 15 lines or
// more, as the reader takes. Nothing when there is none or it is shorter.
// Throws Fault when it is there but cannot be read.
std::optional<std::vector<std::string>> current_configuration_lines();

// The 30 lines an editor-written configuration holds, from the settings and
// nodes 1 to 15.
std::vector<std::string> configuration_lines(const Config& config);

}  // namespace vk
