// A record of a totals file (VK-USER.STR, VK-MENU.STR): "key,count", one a
// line after the date line the file was begun on (MM-DD-YYYY). The key is a
// player's or a door's name; the count is a decimal text of any length.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "run/count.h"

namespace vk {

// The two texts of a line around its first comma, uncopied; nothing for a
// line without a comma (the date line, or a line damaged by hand).
std::optional<std::pair<std::string_view, std::string_view>> split_totals_line(
    std::string_view line);

struct TotalsRecord {
  std::string name;   // the text before the first comma, as it stands
  std::string count;  // the text after it, as it stands

  // Nothing for a line without a comma. A count that is no number is kept
  // as it stands and reads as 0.
  static std::optional<TotalsRecord> parse(std::string_view line);
  // The record of a key counted for the first time: "key,1".
  static TotalsRecord first(std::string_view key);
  // name, comma, count: a parsed record gives back its line byte for byte.
  std::string format() const;

  // The name as the reports show it: leading blanks dropped.
  std::string shown_name() const;
  // The count text without blanks at its ends.
  std::string count_text() const;
  // The count, exactly (see Count::read).
  Count value() const;
  // After one more launch: leading blanks dropped from the name, the count
  // one higher ("2.5" gives "3.5"; a count that is no number gives "1").
  TotalsRecord counted() const;
  // After a reset: leading blanks dropped from the name, the count "0".
  TotalsRecord zeroed() const;
};

// True when the line is a record of the key: the text before its first
// comma equals the key, both without blanks at their ends. Reads the line in
// place, for the scan over every line of a totals file.
bool is_record_of(std::string_view line, std::string_view key);

// One line of a totals file after a launch of `key`: a record of the key is
// counted (see TotalsRecord::counted); any other line stays as it is.
std::string counted_line(std::string_view line, std::string_view key);

}  // namespace vk
