// The drop-file reader on any bytes, in every layout, with and without alias
// names: the lines are split as the host's text files end them, the name is
// the cleaned line the layout names, and a file too short for it is a fault.
// The first line also serves as a launch command's node word.
#include <cmath>
#include <string>

#include "fuzz/fuzz_target.h"
#include "launch/drop_file.h"
#include "launch/launch_command.h"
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

// The line that holds the name, and what the name is made of it.
size_t name_line(vk::DropLayout layout, vk::AliasNames alias) {
  switch (layout) {
    case vk::DropLayout::SfDoors:
      return 2;
    case vk::DropLayout::Door32:
      return alias == vk::AliasNames::Yes ? 7 : 6;
    case vk::DropLayout::DorInfo:
      return 8;
    case vk::DropLayout::DoorSys:
      break;
  }
  return 10;
}

void check_name(std::string_view bytes, const std::vector<std::string>& lines,
                vk::DropLayout layout, vk::AliasNames alias) {
  size_t line = name_line(layout, alias);
  std::string name;
  try {
    name = vk::drop_file_player_name(bytes, layout, alias);
  } catch (const vk::Fault&) {
    require(lines.size() < line, "a drop file is refused only when it lacks the name's line");
    return;
  }
  require(lines.size() >= line, "a drop file without the name's line is refused");
  std::string expected = cleaned(lines[line - 1]);
  if (layout == vk::DropLayout::DorInfo) expected = cleaned(lines[6] + " " + lines[7]);
  if (layout == vk::DropLayout::DoorSys && alias == vk::AliasNames::Yes && lines.size() >= 36 &&
      !cleaned(lines[35]).empty())
    expected = cleaned(lines[35]);
  require(name == expected,
          "the name is the cleaned line of its layout (DOOR.SYS 10 or 36, SFDOORS.DAT 2, "
          "DOOR32.SYS 6 or 7, DORINFOn.DEF 7 and 8)");
  for (char c : name) {
    unsigned char u = static_cast<unsigned char>(c);
    require(u >= 32 && u != 127 && c != ',' && !(c >= 'a' && c <= 'z'),
            "a name holds no control character, comma or small letter");
  }
  require(vk::clean_player_name(name) == name, "a clean name stays as it is when cleaned again");
}

// A node word is taken only when it is a whole number, and then as that number.
void check_node_word(std::string_view word) {
  vk::LaunchCommand command{"SPACE", "[A]", std::string(word)};
  std::string_view problem = vk::command_problem(command);
  bool digits = !word.empty() && word.size() <= 9 &&
                word.find_first_not_of("0123456789") == std::string_view::npos;
  require(problem.empty() == (digits && std::stol(std::string(word)) != 0),
          "a node word is taken exactly when it is a whole number from 1");
  if (problem.empty())
    require(command.node == std::stol(std::string(word)), "the node is the word's number");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes = vk::fuzz::input_text(data, size);
  std::vector<std::string> lines = vk::text_lines(bytes);
  require(lines == vk::fuzz::lines_of(bytes), "lines end at CR LF, LF or CR, and Ctrl-Z ends all");
  for (vk::DropLayout layout : {vk::DropLayout::DoorSys, vk::DropLayout::SfDoors,
                                vk::DropLayout::Door32, vk::DropLayout::DorInfo})
    for (vk::AliasNames alias : {vk::AliasNames::No, vk::AliasNames::Yes})
      check_name(bytes, lines, layout, alias);
  if (!lines.empty()) check_node_word(lines[0]);
  return 0;
}
