/*
 * Tests ImageRecord's byte round trip and padding, and WorkLine's pass-through. It checks which
 * slots menu_entries lists and where it stops, records cut short included, and door_name at its
 * seven-character boundary.
 */
#include "board/menu_entry.h"

#include <gtest/gtest.h>

#include "platform/fault.h"

namespace vk {
namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// A LiveCat menu image: 44-byte left and 34-byte right entries.
std::string image(const Records& records) {
  std::string bytes;
  for (const auto& [left, right] : records) bytes += ImageRecord{left, right}.format();
  return bytes;
}

TEST(ImageRecord, ParsesAndFormatsBackByteForByte) {
  const std::string bytes =
      std::string("[A] .. Chess").append(32, ' ') + "[B] .. Go" + std::string(25, ' ');
  ASSERT_EQ(bytes.size(), kImageRecord);
  ImageRecord record = ImageRecord::parse(bytes);
  EXPECT_EQ(record.left, std::string("[A] .. Chess").append(32, ' '));
  EXPECT_EQ(record.right, std::string("[B] .. Go").append(25, ' '));
  EXPECT_EQ(record.format(), bytes);
  // A record cut short: the missing part is blank; long fields are cut.
  EXPECT_EQ(ImageRecord::parse("[A] .. Chess").format(),
            std::string("[A] .. Chess").append(66, ' '));
  // 100 bytes: 44 go left, the next 34 right, and the last 22 are dropped.
  EXPECT_EQ(ImageRecord::parse(std::string(100, 'x')).format(), std::string(78, 'x'));
  EXPECT_EQ((ImageRecord{std::string(50, 'L'), "R"}.format()),
            std::string(44, 'L') + "R" + std::string(33, ' '));
}

TEST(WorkLine, IsTheEntryText) {
  EXPECT_EQ(WorkLine::parse("[A] .. Chess").entry, "[A] .. Chess");
  EXPECT_EQ(WorkLine{"[A] .. Chess"}.format(), "[A] .. Chess");
}

std::vector<std::string> entry_texts(std::string_view bytes) {
  std::vector<std::string> texts;
  for (const WorkLine& line : menu_entries(bytes)) texts.push_back(line.entry);
  return texts;
}

TEST(MenuEntries, ImageEntriesInOrder) {
  // Both slots of the second record are empty and skipped; [Y] .. More is never read, since [Z] in
  // the left slot ends the list.
  const Records chess = {
      {"[A] .. Chess", "[B] .. Go"}, {"[ ] ..", "[ ] .."}, {"[Z] .. Change Menus", "[Y] .. More"}};
  // An empty right slot does not start with [ ] .. and so lists as an empty entry; a leading
  // blank, or missing blanks, also keep a slot from counting as empty.
  struct Case {
    std::string bytes;
    std::vector<std::string> entries;
  } cases[] = {
      {image(chess), {"[A] .. Chess", "[B] .. Go", "[Z] .. Change Menus"}},
      {image({{"  [A] .. Chess  ", ""},
              {"[X] .. eXit Back to BBS", "[Z] .. Change Menus"},
              {"[Q] .. Never", ""}}),
       {"[A] .. Chess", "", "[X] .. eXit Back to BBS", "[Z] .. Change Menus"}},
      {image({{"[A] .. Chess", "[Z] in the right"}, {"[B] .. Later", ""}}),
       {"[A] .. Chess", "[Z] in the right"}},
      {image({{" [ ] .. not empty", "[ ]..x"}}), {"[ ] .. not empty", "[ ]..x"}},
      {"", {}},
      // A last record cut short: only the bytes present are entries.
      {image({{"[A] .. Chess", "[B] .. Go"}}) + "[C] .. Cut",
       {"[A] .. Chess", "[B] .. Go", "[C] .. Cut"}},
      {image({{"[A] .. Chess", ""}}).substr(0, 50), {"[A] .. Chess", "[B"}},
      {image({{"[A] .. Chess", ""}}).substr(0, 44), {"[A] .. Chess"}},
  };
  // In cases[6], bytes 44 and 45 become [B, so the 50-byte record's right part is [B and four
  // blanks, listed as [B; the 44-byte case has no right part at all.
  cases[6].bytes.replace(44, 2, "[B");
  for (const Case& c : cases) EXPECT_EQ(entry_texts(c.bytes), c.entries) << c.bytes;
}

// Seven characters is the least accepted, giving an empty name; only the length is checked, not
// the key.
TEST(MenuEntries, DoorNameIsWhatFollowsTheKey) {
  EXPECT_EQ(door_name("[A] .. Chess"), "Chess");
  EXPECT_EQ(door_name("[A] .. TRADE WARS"), "TRADE WARS");
  EXPECT_EQ(door_name("[A] .. [A]"), "[A]");
  EXPECT_EQ(door_name("[A] .. "), "");
  EXPECT_THROW(door_name("[A] .."), Fault);
  EXPECT_THROW(door_name("[A]"), Fault);
}

}  // namespace
}  // namespace vk
