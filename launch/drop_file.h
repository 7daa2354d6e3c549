// The node drop file the host writes for a caller starting a door: DOOR.SYS
// (one value per line) or Spitfire's SFDOORS.DAT, each possibly under a
// ".ORG" name that the host keeps for the original. Only the caller's name
// is taken from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace vk {

enum class DropLayout { DoorSys, SfDoors };
enum class AliasNames { No, Yes };

struct DropCandidate {
  std::string path;
  DropLayout layout;
};

// The four drop files of a node in the order they are tried: door.org,
// SFDOORS.ORG, door.sys, SFDOORS.DAT, each the node path followed by the
// name with its backslash (an empty node path names the drive's root).
std::vector<DropCandidate> drop_file_candidates(std::string_view node_path);

// The lines of a text file's bytes: a line ends at CR LF, LF or CR, and a
// Ctrl-Z ends the text.
std::vector<std::string> text_lines(std::string_view bytes);

// The caller's name as it may be stored and shown: control characters and
// commas become blanks (they would act on terminals, or split a storage
// record), letters a-z become capitals, blanks at both ends go.
std::string clean_player_name(std::string_view raw);

// The player name held in a drop file's bytes: DOOR.SYS line 10, or line 36
// (the alias) when alias names are asked for and that line is not blank;
// SFDOORS.DAT line 2. A short-form DOOR.SYS that ends before line 36 gives
// line 10. Throws Fault when the file ends before the name's line.
std::string drop_file_player_name(std::string_view bytes, DropLayout layout, AliasNames alias);

// The node path for a node number text (the number it begins with, rounded
// half to even); empty for a node the configuration does not name, and for
// numbers outside the node table.
std::string node_path_for(const Config& config, std::string_view node_number);

// Reads the player name from the first of the node's drop files that exists
// (shared read: the host may still hold it open). Empty when there is none.
// Only the exact alias flag "Y" selects alias names.
std::string read_player_name(const Config& config, std::string_view node_number);

}  // namespace vk
