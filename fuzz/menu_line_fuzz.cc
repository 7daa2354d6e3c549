// The menu line builder. The input's first line is a line of the menu
// storage file, the lines after it the game storage file (its first line
// the date). The line built is compared with one built step by step the
// plain way, and its columns are checked where the layout fixes them.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_target.h"
#include "launch/drop_file.h"
#include "menu/menu_line.h"

namespace {

using vk::fuzz::blanks_off;
using vk::fuzz::require;

constexpr char kBar = '\xB3';
constexpr char kFrame = '\xBA';

// The menu line of a storage line, step by step with whole strings.
vk::MenuLine plain_menu_line(std::string_view storage_line, const std::vector<std::string>& usage) {
  std::string entry, description;
  size_t comma = storage_line.find(',');
  if (comma != std::string_view::npos) {
    entry = blanks_off(storage_line.substr(0, comma + 1));
    entry.pop_back();
    description = blanks_off(storage_line.substr(comma + 1));
  } else {
    entry = blanks_off(storage_line);
  }
  std::string line = (entry + std::string(30, ' ')).substr(0, 33) + kBar;
  for (size_t i = 0; i < 3; ++i) line[3 + i] = line[i];
  line.replace(0, 3, "   ");
  if (description.empty()) description = vk::kUntriedDoor;
  line += std::string(6, ' ') + kBar + ' ' + description;

  for (size_t i = 1; i < usage.size(); ++i) {
    size_t usage_comma = usage[i].find(',');
    if (usage_comma == std::string::npos) continue;
    std::string door = blanks_off(usage[i].substr(0, usage_comma + 1));
    door.pop_back();
    if (line.find(door) == std::string::npos) continue;
    std::string count = "     " + blanks_off(usage[i].substr(usage_comma + 1));
    line.replace(35, 4, count.substr(count.size() - 4));
    break;
  }

  if (line.find(vk::kExitEntry) != std::string::npos) return {line, true};
  if (line.size() < vk::kMenuWidth) line.resize(vk::kMenuWidth, ' ');
  line[0] = kFrame;
  line[vk::kMenuWidth - 1] = kFrame;
  return {line, false};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> lines = vk::text_lines(vk::fuzz::input_text(data, size));
  if (lines.empty()) return 0;
  const std::string& storage_line = lines[0];
  std::vector<std::string> usage(lines.begin() + 1, lines.end());

  vk::MenuLine built = vk::menu_line(storage_line, usage);
  vk::MenuLine plain = plain_menu_line(storage_line, usage);
  require(built.text == plain.text && built.exit_entry == plain.exit_entry,
          "the menu line is the one built step by step");

  require(built.exit_entry == (built.text.find(vk::kExitEntry) != std::string::npos),
          "the exit entry is the line that holds LiveCat's exit text");
  if (built.exit_entry) return 0;
  const std::string& text = built.text;
  require(text.size() >= vk::kMenuWidth, "a menu line fills 78 columns");
  require(text[0] == kFrame && text[vk::kMenuWidth - 1] == kFrame, "columns 1 and 78 frame it");

  // Entries of three characters or more keep the fixed columns.
  size_t comma = storage_line.find(',');
  std::string entry = blanks_off(storage_line), description;
  if (comma != std::string::npos) {
    entry = blanks_off(storage_line.substr(0, comma + 1));
    entry.pop_back();
    description = blanks_off(storage_line.substr(comma + 1));
  }
  if (entry.size() < 3) return 0;
  if (description.empty()) description = vk::kUntriedDoor;
  require(text.substr(1, 2) == "  " && text.substr(3, 3) == entry.substr(0, 3),
          "the door key stands in columns 4-6");
  require(
      text[33] == kBar && text[34] == ' ' && text[39] == ' ' && text[40] == kBar && text[41] == ' ',
      "the bars and blanks around the count stand in columns 34-42");
  size_t shown = std::min<size_t>(description.size(), 35);  // columns 43-77
  require(text.compare(42, shown, description, 0, shown) == 0,
          "the description stands from column 43");
  // The count column holds blanks or the end of some game storage count.
  std::string count = text.substr(35, 4);
  if (count != "    ") {
    bool found = false;
    for (size_t i = 1; i < usage.size() && !found; ++i) {
      size_t usage_comma = usage[i].find(',');
      if (usage_comma == std::string::npos) continue;
      std::string padded = "     " + blanks_off(usage[i].substr(usage_comma + 1));
      found = padded.substr(padded.size() - 4) == count;
    }
    require(found, "a count shown is the end of a count in the game storage file");
  }
  return 0;
}
