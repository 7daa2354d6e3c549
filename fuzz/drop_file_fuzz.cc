// The drop-file reader on any bytes, in both layouts, with and without alias
// names: the lines are split as the host's text files end them, the name is
// the cleaned line the layout names, and a file too short for it is a fault.
// The first line also serves as a node number text for the node path lookup.
#include <cmath>
#include <string>

#include "fuzz/fuzz_target.h"
#include "launch/drop_file.h"
#include "platform/fault.h"
#include "run/text.h"

namespace {

using vk::fuzz::require;

// Control characters and commas made blanks, a-z made capitals, blanks at
// both ends removed.
std::string cleaned(std::string_view raw) {
  std::string name(raw);
  for (char& c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == ',') c = ' ';
  }
  return vk::fuzz::blanks_off(vk::fuzz::capitals(name));
}

void check_name(std::string_view bytes, const std::vector<std::string>& lines,
                vk::DropLayout layout, vk::AliasNames alias) {
  size_t name_line = layout == vk::DropLayout::SfDoors ? 2 : 10;
  std::string name;
  try {
    name = vk::drop_file_player_name(bytes, layout, alias);
  } catch (const vk::Fault&) {
    require(lines.size() < name_line, "a drop file is refused only when it lacks the name's line");
    return;
  }
  require(lines.size() >= name_line, "a drop file without the name's line is refused");
  std::string expected = cleaned(lines[name_line - 1]);
  if (layout == vk::DropLayout::DoorSys && alias == vk::AliasNames::Yes && lines.size() >= 36 &&
      !cleaned(lines[35]).empty())
    expected = cleaned(lines[35]);
  require(name == expected, "the name is the cleaned line 10, 36 (alias) or 2 (SFDOORS.DAT)");
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    require(u >= 32 && u != 127 && c != ',' && !(c >= 'a' && c <= 'z'),
            "a name holds no control character, comma or small letter");
  }
  require(vk::clean_player_name(name) == name, "a clean name stays as it is when cleaned again");
}

void check_node_path(std::string_view number_text) {
  vk::Config config;
  for (size_t n = 1; n < config.node_paths.size(); ++n)
    config.node_paths[n] = "NODE" + std::to_string(n);
  std::string path = vk::node_path_for(config, number_text);
  if (path.empty()) return;
  require(path.starts_with("NODE"), "a node path comes from the node table");
  // Rounded half to even, as the node number text is read.
  double number = std::nearbyint(vk::leading_number(number_text));
  require(path == "NODE" + std::to_string(static_cast<long>(number)),
          "the node path is that of the node number's rounded value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = vk::fuzz::input_text(data, size);
  std::vector<std::string> lines = vk::text_lines(bytes);
  require(lines == vk::fuzz::lines_of(bytes), "lines end at CR LF, LF or CR, and Ctrl-Z ends all");
  for (vk::DropLayout layout : {vk::DropLayout::DoorSys, vk::DropLayout::SfDoors})
    for (vk::AliasNames alias : {vk::AliasNames::No, vk::AliasNames::Yes})
      check_name(bytes, lines, layout, alias);
  if (!lines.empty()) check_node_path(lines[0]);
  return 0;
}
