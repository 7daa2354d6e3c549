// A LiveCat menu's entries: the records of its menu image (<menu>.img) and
// the work file's lines, one entry text a line ("[A] .. Chess").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vk {

// A menu image record: 78 bytes, a 44-byte left and a 34-byte right entry.
inline constexpr size_t kImageRecord = 78;
inline constexpr size_t kImageLeft = 44;
inline constexpr size_t kImageRight = kImageRecord - kImageLeft;
// A menu image holds a screenful of entries; anything near this size is not one.
inline constexpr std::int64_t kMaxMenuImage = 1 << 20;
// "[A] .. " before the door name of an entry text.
inline constexpr size_t kEntryPrefix = 7;

struct ImageRecord {
  std::string left;   // 44 characters
  std::string right;  // 34 characters

  // A record cut short is read as far as it goes, its missing part blank.
  static ImageRecord parse(std::string_view bytes);
  // The 78 bytes.
  std::string format() const;
};

// A line of the work file: one menu entry's text, without blanks at its ends.
struct WorkLine {
  std::string entry;

  static WorkLine parse(std::string_view line) { return {std::string(line)}; }
  std::string format() const { return entry; }
};

// The work file's lines for a menu image: the entry texts (entries without
// blanks at their ends) in image order, left before right, leaving out empty
// slots ("[ ] .."), up to and including the entry that holds "[Z]".
std::vector<WorkLine> menu_entries(std::string_view image);

// The door name of an entry text: everything from its eighth character on
// ("[A] .. Chess" -> "Chess"). Throws Fault when the entry is too short to
// hold "[A] .." and a blank.
std::string door_name(std::string_view entry);

}  // namespace vk
