// A line of a menu storage file (<menu>.str): "entry text,description", one
// per menu entry in menu order. The description is empty for a door never
// played, "Game Menu Reset Please Play!" after the menu changed, or the last
// launch: the player in 20 columns, two blanks, MM/DD, two blanks, HH:MM.
#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vk {

inline constexpr std::string_view kMenuReset = "Game Menu Reset Please Play!";
inline constexpr size_t kPlayerWidth = 20;

struct StorageLine {
  std::string entry;        // the entry text, "[A] .. Chess"
  std::string description;  // see above

  // The entry is the text before the first comma without its leading
  // blanks, the description the text after it without blanks at its ends.
  // A line without a comma is an entry (blanks at its ends dropped) with no
  // description.
  static StorageLine parse(std::string_view line);
  // entry, comma, description.
  std::string format() const;
};

// The description of a launch: the player name in 20 columns, two blanks,
// MM/DD, two blanks, HH:MM.
std::string launch_description(std::string_view player_name, const DateTime& when);

// True when a storage line still belongs to the work file's entry: the line
// contains it (an empty entry is in any line but an empty one).
bool storage_line_matches(std::string_view storage_line, std::string_view entry);

}  // namespace vk
