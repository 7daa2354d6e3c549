#include "launch/drop_file.h"

#include <cmath>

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

const std::string& line_or_fault(const std::vector<std::string>& lines, size_t number) {
  if (lines.size() < number)
    throw Fault(kReadPastEnd, "the drop file ends before line " + std::to_string(number));
  return lines[number - 1];
}

}  // namespace

std::vector<DropCandidate> drop_file_candidates(std::string_view node_path) {
  std::string path(node_path);
  return {{path + "\\door.org", DropLayout::DoorSys},
          {path + "\\SFDOORS.ORG", DropLayout::SfDoors},
          {path + "\\door.sys", DropLayout::DoorSys},
          {path + "\\SFDOORS.DAT", DropLayout::SfDoors}};
}

std::vector<std::string> text_lines(std::string_view bytes) {
  size_t end = bytes.find(kCtrlZ);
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
    if (bytes[stop] == '\r' && pos < bytes.size() && bytes[pos] == '\n') ++pos;
  }
  return lines;
}

std::string clean_player_name(std::string_view raw) {
  std::string name(raw);
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == ',') c = ' ';
  }
  return trim(upper(name));
}

std::string drop_file_player_name(std::string_view bytes, DropLayout layout, AliasNames alias) {
  std::vector<std::string> lines = text_lines(bytes);
  if (layout == DropLayout::SfDoors) return clean_player_name(line_or_fault(lines, kSfDoorsName));
  std::string name = clean_player_name(line_or_fault(lines, kDoorSysName));
  // The short 31-line DOOR.SYS has no alias line; its caller has only the one name.
  if (alias == AliasNames::Yes && lines.size() >= kDoorSysAlias) {
    std::string alias_name = clean_player_name(lines[kDoorSysAlias - 1]);
    if (!alias_name.empty()) name = alias_name;
  }
  return name;
}

std::string node_path_for(const Config& config, std::string_view node_number) {
  double index = std::nearbyint(leading_number(node_number));
  if (!(index >= 1 && index < static_cast<double>(config.node_paths.size()))) return {};
  return config.node_paths[static_cast<size_t>(index)];
}

std::string read_player_name(const Config& config, std::string_view node_number) {
  AliasNames alias = config.alias_flag == "Y" ? AliasNames::Yes : AliasNames::No;
  for (const DropCandidate& candidate : drop_file_candidates(node_path_for(config, node_number))) {
    // An entry there that cannot be read (another user's link, a FIFO) is
    // reported, not passed over for the next candidate.
    if (!entry_exists(candidate.path)) continue;
    File file = File::open(candidate.path, OpenMode::ReadShared, kMaxDropFileBytes);
    std::string bytes = file.read_all();
    file.close();
    return drop_file_player_name(bytes, candidate.layout, alias);
  }
  return {};
}

}  // namespace vk
