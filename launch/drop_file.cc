/*
 * Finds the caller's name in the drop file a host leaves for a door. read_player_name walks
 * drop_file_candidates for a node's directory and opens the first entry that exists.
 * read_player_name_at takes one host path and lets drop_layout_of pick the layout from its base
 * name. Both hand the bytes to drop_file_player_name, which splits them with text_lines, picks the
 * layout's name line and cleans it with clean_player_name. name_from then turns an empty result
 * into a failed run, and the alias choice comes from the config's alias flag on both paths.
 */
#include "launch/drop_file.h"

#include "platform/fault.h"
#include "platform/files.h"
#include "run/text.h"

namespace vk {

namespace {

// A drop file is a few dozen short lines.
constexpr std::int64_t kMaxDropFileBytes = 64 * 1024;

constexpr char kCtrlZ = 26;
constexpr size_t kDoorSysName = 10;
constexpr size_t kDoorSysAlias = 36;
constexpr size_t kSfDoorsName = 2;
constexpr size_t kDoor32RealName = 6;
constexpr size_t kDoor32Handle = 7;
constexpr size_t kDorInfoFirstName = 7;
constexpr size_t kDorInfoLastName = 8;

const std::string& line_or_fault(const std::vector<std::string>& lines, size_t number) {
  if (lines.size() < number)
    throw Fault(kReadPastEnd, "the drop file ends before line " + std::to_string(number));
  return lines[number - 1];
}

// Only the exact string "Y" turns alias names on; "y" or "Yes" leave them off.
AliasNames alias_names(const Config& config) {
  return config.alias_flag == "Y" ? AliasNames::Yes : AliasNames::No;
}

std::string name_from(Run& run, std::string_view bytes, DropLayout layout,
                      std::string_view shown_path) {
  std::string name = drop_file_player_name(bytes, layout, alias_names(run.config));
  // A blank name would be counted as a caller nobody can tell apart.
  if (name.empty()) fail(run, "The drop file " + std::string(shown_path) + " names no caller");
  return name;
}

}  // namespace

std::vector<DropCandidate> drop_file_candidates(std::string_view node_path, long node) {
  std::string path(node_path);
  std::vector<DropCandidate> candidates = {{path + "\\door.org", DropLayout::DoorSys},
                                           {path + "\\SFDOORS.ORG", DropLayout::SfDoors},
                                           {path + "\\door.sys", DropLayout::DoorSys},
                                           {path + "\\SFDOORS.DAT", DropLayout::SfDoors},
                                           {path + "\\DOOR32.SYS", DropLayout::Door32, true}};
  // Nodes 1 to 9 get a DORINFOn.DEF of their own; any other node, including 0 or a negative
  // number, gets none.
  if (node >= 1 && node <= 9)
    candidates.push_back(
        {path + "\\DORINFO" + std::to_string(node) + ".DEF", DropLayout::DorInfo, true});
  // Node 1's own file is already DORINFO1.DEF, so this keeps it from being listed twice: node 1
  // has six candidates, node 3 seven, node 12 six.
  if (node != 1) candidates.push_back({path + "\\DORINFO1.DEF", DropLayout::DorInfo, true});
  return candidates;
}

std::optional<DropLayout> drop_layout_of(std::string_view file_name) {
  const std::string name = upper(file_name);
  if (name == "DOOR.SYS" || name == "DOOR.ORG") return DropLayout::DoorSys;
  if (name == "SFDOORS.DAT" || name == "SFDOORS.ORG") return DropLayout::SfDoors;
  if (name == "DOOR32.SYS") return DropLayout::Door32;
  // Any text between the prefix and the extension is accepted, so DORINFO12.DEF and even
  // DORINFO.DEF take this layout.
  if (name.starts_with("DORINFO") && name.ends_with(".DEF")) return DropLayout::DorInfo;
  return std::nullopt;
}

std::vector<std::string> text_lines(std::string_view bytes) {
  size_t end = bytes.find(kCtrlZ);
  // Everything after the first Ctrl-Z is dropped, including any complete lines that follow it.
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t stop = bytes.find_first_of("\r\n", pos);
    if (stop == std::string_view::npos) {
      lines.emplace_back(bytes.substr(pos));
      break;
    }
    lines.emplace_back(bytes.substr(pos, stop - pos));
    pos = stop + 1;
    // CR followed by LF counts as one ending, but LF then CR counts as two, so "A\n\rB" yields A,
    // an empty line and B; a final ending adds no empty line because the loop stops once pos
    // reaches the end.
    if (bytes[stop] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

std::string clean_player_name(std::string_view raw) {
  std::string name(raw);
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes from 128 up pass through unchanged, so code page letters survive; only ASCII control
    // bytes, DEL and commas are blanked.
    if (u < 32 || u == 127 || c == ',') c = ' ';
  }
  // Blanking comes before trimming, so a name made only of control bytes or commas ends up empty.
  return trim(upper(name));
}

std::string drop_file_player_name(std::string_view bytes, DropLayout layout, AliasNames alias) {
  std::vector<std::string> lines = text_lines(bytes);
  switch (layout) {
    case DropLayout::SfDoors:
      return clean_player_name(line_or_fault(lines, kSfDoorsName));
    case DropLayout::Door32:
      return clean_player_name(
          line_or_fault(lines, alias == AliasNames::Yes ? kDoor32Handle : kDoor32RealName));
    case DropLayout::DorInfo:
      return clean_player_name(line_or_fault(lines, kDorInfoFirstName) + " " +
                               line_or_fault(lines, kDorInfoLastName));
    case DropLayout::DoorSys:
      // DOOR.SYS leaves the switch so it can fall back from the alias line below; the other
      // layouts return directly.
      break;
  }
  std::string name = clean_player_name(line_or_fault(lines, kDoorSysName));
  // The short 31-line DOOR.SYS has no alias line; its caller has only the one name.
  if (alias == AliasNames::Yes && lines.size() >= kDoorSysAlias) {
    std::string alias_name = clean_player_name(lines[kDoorSysAlias - 1]);
    // An alias line that is blank after cleaning, such as spaces or a lone escape byte, keeps the
    // line-10 name.
    if (!alias_name.empty()) name = alias_name;
  }
  return name;
}

std::string read_player_name(Run& run, long node) {
  const std::string node_path = run.config.node_path(node);
  const std::string node_text = std::to_string(node);
  // An empty path would name the root of the drive, and whoever's drop file
  // lies there.
  if (trim(node_path).empty())
    fail(run, "Node " + node_text + " has no path in VK-MENU.CFG - no drop file to read");
  for (const DropCandidate& candidate : drop_file_candidates(node_path, node)) {
    // An entry there that cannot be read (another user's link, a FIFO) is
    // reported, not passed over for the next candidate.
    bool there = candidate.full_name_only ? entry_exists_by_full_name(candidate.path)
                                          : entry_exists(candidate.path);
    if (!there) continue;
    // Only the first existing candidate is read; if it lacks its name line, the Fault from
    // drop_file_player_name leaves this loop and later candidates are not tried.
    File file = File::open(candidate.path, OpenMode::ReadShared, kMaxDropFileBytes);
    std::string bytes = file.read_all();
    file.close();
    return name_from(run, bytes, candidate.layout, candidate.path);
  }
  // The file name in the message follows drop_file_candidates: the node's own DORINFOn.DEF for
  // nodes 1 to 9, DORINFO1.DEF for any other node.
  fail(run, "No drop file for node " + node_text + " in " + node_path +
                " (DOOR.SYS, SFDOORS.DAT, DOOR32.SYS or DORINFO" +
                (node >= 1 && node <= 9 ? node_text : std::string("1")) + ".DEF)");
}

std::string read_player_name_at(Run& run, std::string_view host_path) {
  // Only '/' separates directories here, so the base name is whatever follows the last slash, or
  // the whole path when there is none.
  size_t slash = host_path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? host_path : host_path.substr(slash + 1);
  std::optional<DropLayout> layout = drop_layout_of(name);
  if (!layout)
    fail(run, "Cannot tell the layout of the drop file " + std::string(host_path) +
                  " from its name (DOOR.SYS, SFDOORS.DAT, DOOR32.SYS or DORINFOn.DEF)");
  // The layout is settled before reading, so a name of no known layout fails without the file
  // being opened.
  return name_from(run, read_host_file(host_path, kMaxDropFileBytes), *layout, host_path);
}

}  // namespace vk
