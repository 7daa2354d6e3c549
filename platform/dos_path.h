// DOS file names on the host file system. A DOS path ("C:\WC30\LIVECAT\X.STR",
// "\VK-MENU.ERR", "VK-MENU.CFG") is resolved against drive roots given by
// VKMENU_DRIVE_X, matching each component exactly, then ignoring case, then
// by its 8.3 form; a file that does not exist yet gets its DOS form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vk {

// The DOS form of one name: letters in capitals, name cut to 8 characters
// and extension to 3, trailing blanks dropped ("MenuWork.txt" -> "MENUWORK.TXT").
std::string dos_form(std::string_view component);

// Splits a DOS path into its drive letter (0 when none), whether it starts
// at a root, and its components ("." and ".." kept; empty ones dropped).
struct DosPathParts {
  char drive = 0;
  bool rooted = false;
  std::vector<std::string> components;
};
DosPathParts split_dos_path(std::string_view dos_path);

// True when drive `letter` (a letter of either case) has a disk: C: always,
// any other drive when its VKMENU_DRIVE_ variable names a directory. Never
// throws.
bool drive_has_disk(char letter);

// Picks the host entry that a DOS component names, in the lookup order:
// exact, then ignoring case, then by 8.3 form; among several entries of one
// kind, the first in byte order. `entries` may come in any order. Returns
// an empty string when none matches.
std::string match_component(std::string_view component, const std::vector<std::string>& entries);

// Where a DOS path lives on the host. `exists` tells whether the last
// component was found; when not, `host` ends in the DOS form of the name.
// Throws Fault 3 (path not found) when a directory on the way is missing or
// the drive has no disk.
struct HostPath {
  std::string host;
  bool exists = false;
};
HostPath resolve_dos_path(std::string_view dos_path);

}  // namespace vk
