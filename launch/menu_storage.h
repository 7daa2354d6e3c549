// A LiveCat menu's entries and their last launches. LiveCat's menu image
// (<menu>.img, 78-byte records of a 44-byte left and a 34-byte right entry)
// is read into the work file MenuWork.txt; the menu storage file <menu>.str
// holds one "entry text,description" line per entry; the game storage file
// counts every door by its name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "launch/totals_file.h"
#include "platform/clock.h"
#include "run/run.h"

namespace vk {

inline constexpr std::string_view kWorkFileWritten = "MenuWork.txt";
inline constexpr std::string_view kWorkFileRead = "menuwork.txt";
inline constexpr std::string_view kMenuReset = "Game Menu Reset Please Play!";
inline constexpr size_t kImageRecord = 78;
// A menu image holds a screenful of entries; anything near this size is not one.
inline constexpr std::int64_t kMaxMenuImage = 1 << 20;
inline constexpr size_t kImageLeft = 44;
inline constexpr size_t kPlayerWidth = 20;

// The work file's lines for a menu image: the entry texts (entries without
// blanks at their ends) in image order, left before right, leaving out empty
// slots ("[ ] .."), up to and including the entry that holds "[Z]". A last
// record cut short is read as far as it goes, its missing part blank.
std::vector<std::string> menu_entries(std::string_view image);

// A storage line made from a work-file line: the entry text and a comma.
std::string fresh_storage_line(std::string_view entry_text);
// A storage line after the menu changed: the entry text, a comma and kMenuReset.
std::string reset_storage_line(std::string_view entry_text);
// True when a storage line still belongs to the work-file line: the storage
// line contains it (an empty work line is in any storage line but an empty one).
bool storage_line_matches(std::string_view storage_line, std::string_view work_line);

// The description of a launch: the player name in 20 columns, two blanks,
// MM/DD, two blanks, HH:MM.
std::string launch_description(std::string_view player_name, const DateTime& when);

// The entry text with its comma of a storage line (the text up to and
// including the first comma, without blanks at its ends; a line without a
// comma is taken whole, a comma added).
std::string storage_entry(std::string_view storage_line);

// The door name of an entry text with its comma ("[A] .. Chess," -> "Chess,"):
// everything from its eighth character on. Throws Fault when nothing is left.
std::string door_text(std::string_view entry_with_comma);

// Read menu image: writes the work file from <menu>.img (which the binary
// open creates empty when it is missing).
void read_menu_image(const Run& run, std::string_view menu_name);

// Verify menu storage: creates <menu>.str from the work file when missing.
void verify_menu_storage(const Run& run, std::string_view menu_name);

// Compare menu storage: rewrites <menu>.str with every entry reset when a
// line no longer matches the work file, or when the menu gained entries.
void compare_menu_storage(const Run& run, std::string_view menu_name);

// Count door: shows the playing box with the door name and counts it in the
// game storage file. Takes an entry text with its comma.
void count_door(Run& run, std::string_view entry_with_comma, ReplaceFile replace = move_file);

// Record launch: every storage line that begins with the door key gets the
// player, date and time; its door is counted and logged. <menu>.str is
// replaced whole from <menu>.ttt while it stays locked. The player name is
// padded or cut to 20 characters in place.
void record_launch(Run& run, std::string_view menu_name, std::string_view door_key,
                   std::string& player_name, ReplaceFile replace = move_file);

}  // namespace vk
