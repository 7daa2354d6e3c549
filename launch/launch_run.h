// The door launch: "VK-MENU SPACE A 3" at the start of a LiveCat door batch
// file counts the launch for the caller and the door, records it in the
// menu's storage, logs it, refreshes the hello files and rebuilds the menu's
// display files. "VK-MENU /SPECIAL [NAME] 3" counts and logs a door started
// outside LiveCat.
#pragma once

#include <string>
#include <string_view>

#include "run/run.h"

namespace vk {

// The sysop plays under the configured alias, when there is one.
std::string apply_sysop_alias(const Config& config, std::string_view player_name);

// The whole launch run for run.command, each stage announced in the status
// box. Returns when done (the dispatcher then finishes the run); a wrong
// command line or any failing stage throws Fault.
void launch_run(Run& run);

}  // namespace vk
