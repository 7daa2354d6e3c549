#include "menu/menu_line.h"

#include <algorithm>

#include "board/storage_line.h"
#include "board/totals_record.h"
#include "run/screen.h"
#include "run/text.h"

namespace vk {

namespace {

constexpr char kBar = '\xB3';        // │
constexpr char kFrame = '\xBA';      // ║
constexpr size_t kCountColumn = 36;  // columns 36-39
constexpr size_t kCountWidth = 4;

// Overwrites from 1-based `column` as far as the line goes, never lengthening it.
void overwrite(std::string& line, size_t column, std::string_view text) {
  if (column > line.size()) return;
  size_t n = std::min(text.size(), line.size() - (column - 1));
  line.replace(column - 1, n, text.substr(0, n));
}

// Puts the count of the first usage line whose door name occurs in the line.
void merge_usage(std::string& line, const std::vector<std::string>& usage_list) {
  for (size_t i = 1; i < usage_list.size(); ++i) {
    auto fields = split_totals_line(usage_list[i]);
    // A line without a comma names no door.
    if (!fields) continue;
    // The door name: the text before the comma without its leading blanks
    // (as a report shows it), uncopied.
    std::string_view door = fields->first;
    size_t from = door.find_first_not_of(' ');
    door = from == std::string_view::npos ? std::string_view() : door.substr(from);
    if (line.find(door) == std::string::npos) continue;
    std::string count = "     " + trim(fields->second);
    overwrite(line, kCountColumn, std::string_view(count).substr(count.size() - kCountWidth));
    return;
  }
}

}  // namespace

std::string banner_line(std::string_view bbs_name, std::string_view sysop_name) {
  std::string text = "V/K Menu on " + std::string(bbs_name) + "  Sysop: " + std::string(sysop_name);
  return frame_centre(text, '*', '*', static_cast<int>(kMenuWidth));
}

MenuLine menu_line(std::string_view storage_line, const std::vector<std::string>& usage_list) {
  auto [entry, description] = StorageLine::parse(storage_line);

  std::string line = (entry + std::string(30, ' ')).substr(0, 33) + kBar;
  // The key moves over LiveCat's " .." so that the name starts in column 8.
  line.replace(3, 3, line.substr(0, 3));
  line.replace(0, 3, "   ");

  if (description.empty()) description = kUntriedDoor;
  line += std::string(6, ' ') + kBar + ' ' + description;
  merge_usage(line, usage_list);

  if (line.find(kExitEntry) != std::string::npos) return {line, true};
  if (line.size() < kMenuWidth) line.resize(kMenuWidth, ' ');
  line[0] = kFrame;
  line[kMenuWidth - 1] = kFrame;
  return {line, false};
}

}  // namespace vk
