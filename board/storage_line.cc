/*
 * Reads and writes storage lines split at the first comma, and builds a launch description from a
 * player name and time.
 */
#include "board/storage_line.h"

#include <cstdio>

#include "run/text.h"

namespace vk {

namespace {

std::string two_digits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

}  // namespace

StorageLine StorageLine::parse(std::string_view line) {
  size_t comma = line.find(',');
  if (comma == std::string_view::npos) return {trim(line), ""};
  // Only the entry's leading blanks go; blanks before the comma stay and are written back.
  return {trim_left(line.substr(0, comma)), trim(line.substr(comma + 1))};
}

std::string StorageLine::format() const {
  return entry + "," + description;
}

std::string launch_description(std::string_view player_name, const DateTime& when) {
  return fit(player_name, kPlayerWidth) + "  " + two_digits(when.month) + "/" +
         two_digits(when.day) + "  " + two_digits(when.hour) + ":" + two_digits(when.minute);
}

bool storage_line_matches(std::string_view storage_line, std::string_view entry) {
  // An empty entry is found at offset 0 of any string, so the emptiness check is what makes an
  // empty line fail.
  return !storage_line.empty() && storage_line.find(entry) != std::string_view::npos;
}

}  // namespace vk
