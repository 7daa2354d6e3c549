// The node drop file the host writes for a caller starting a door. Only the
// caller's name is taken from it. The layouts: DOOR.SYS (one value per line)
// and Spitfire's SFDOORS.DAT, each possibly under a ".ORG" name that the host
// keeps for the original; DOOR32.SYS, which today's hosts write; and
// DORINFOn.DEF.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

namespace vk {

enum class DropLayout { DoorSys, SfDoors, Door32, DorInfo };
enum class AliasNames { No, Yes };

struct DropCandidate {
  std::string path;
  DropLayout layout;
  // Found only by its own name, never by another file's 8.3 form.
  bool full_name_only = false;
};

// The drop files of a node in the order they are tried: door.org,
// SFDOORS.ORG, door.sys, SFDOORS.DAT, DOOR32.SYS, then for nodes 1 to 9 the
// node's own DORINFOn.DEF, then DORINFO1.DEF; each the node path, a
// backslash and the name.
std::vector<DropCandidate> drop_file_candidates(std::string_view node_path, long node);

// The layout a drop file's name tells (letters in any case): DOOR.SYS and
// DOOR.ORG, SFDOORS.DAT and SFDOORS.ORG, DOOR32.SYS, DORINFO*.DEF. Nothing
// for any other name.
std::optional<DropLayout> drop_layout_of(std::string_view file_name);

// The lines of a text file's bytes: a line ends at CR LF, LF or CR, and a
// Ctrl-Z ends the text.
std::vector<std::string> text_lines(std::string_view bytes);

// The caller's name as it may be stored and shown: control characters and
// commas become blanks (they would act on terminals, or split a storage
// record), letters a-z become capitals, blanks at both ends go.
std::string clean_player_name(std::string_view raw);

// The player name held in a drop file's bytes, cleaned: DOOR.SYS line 10, or
// line 36 (the alias) when alias names are asked for and that line is not
// blank (a short-form DOOR.SYS that ends before line 36 gives line 10);
// SFDOORS.DAT line 2; DOOR32.SYS line 7 (the handle) with alias names, else
// line 6 (the real name); DORINFOn.DEF lines 7 and 8 (first and last name)
// joined by a blank. Throws Fault when the file ends before the name's line.
std::string drop_file_player_name(std::string_view bytes, DropLayout layout, AliasNames alias);

// Reads the caller's name from the first of the node's drop files that
// exists (shared read: the host may still hold it open). A node without a
// path, a node directory without a drop file and a drop file that names no
// one each end the run through fail(), with a message that names the node
// and the directory or file. Only the exact alias flag "Y" selects alias
// names.
std::string read_player_name(Run& run, long node);

// The same from the drop file the host named by its host path (--dropfile),
// its layout told by its name.
std::string read_player_name_at(Run& run, std::string_view host_path);

}  // namespace vk
