// The configuration run of /C, /O and /U: the settings screen, the node path
// screen, the menu stage (not in update mode) and the copy of VK-MENU.CFG
// into every node directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/field_editor.h"
#include "platform/keyboard.h"
#include "run/run.h"

namespace vk {

inline constexpr std::string_view kConfigurationQuestion =
    "         Is the above Configuration Info Correct y/N";

// Both screens edit 36 columns and save 37.
inline constexpr FieldArea kConfigurationFields{7, 21, 33, 68};
inline constexpr FieldArea kConfigurationSaved{7, 21, 33, 69};

enum class StartFrom { Defaults, OlderFile };

// The labels of settings rows 7 to 21 (row 9, the reserved line, has none).
const std::vector<std::string>& settings_labels();
// "Path for Node n" padded to 23 characters and ":".
std::string node_label(int node);

// What settings rows 7 to 21 show first: the built-in values, or in update
// mode the older file's values (held in `config`) for the rows it has.
std::vector<std::string> settings_starting_values(const Config& config, StartFrom from);
// What node rows 7 to 21 show first: the built-in node directories, or the
// node paths 1 to 15 held in `config`.
std::vector<std::string> node_starting_values(const Config& config, StartFrom from);

// Runs the configuration of run.command: /U upgrades an older VK-MENU.CFG
// and skips the menu stage; /O finds the menus in LiveCat's menu list and /C
// in the door batch files. Writes VK-MENU.CFG in the current directory, whole and at once when
// both screens are confirmed (leaving earlier keeps the old file), and copies
// it into the node directories. Throws Fault (keyboard, files, configuration
// reader).
void run_configuration(Run& run, Keyboard& keyboard);

// Reads VK-MENU.CFG back and copies it to node 1, 2, ... up to the first
// empty node path, showing each copy made; a node directory that cannot be
// reached is passed over. In update mode ends on "Upgrade Completed".
void copy_to_nodes(Run& run, StartFrom from);

}  // namespace vk
