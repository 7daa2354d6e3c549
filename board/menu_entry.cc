/*
 * Splits a menu image into 78-byte records, each parsed into a left and a right slot. The slots
 * become work-file lines, with empty ones skipped and reading stopped after the one holding [Z].
 * door_name takes the text after an entry's seven-character prefix.
 */
#include "board/menu_entry.h"

#include "platform/fault.h"
#include "run/text.h"

namespace vk {

namespace {

constexpr std::string_view kEmptySlot = "[ ] ..";
constexpr std::string_view kChangeMenus = "[Z]";

}  // namespace

ImageRecord ImageRecord::parse(std::string_view bytes) {
  std::string_view left = bytes.substr(0, kImageLeft);
  // A record of 44 bytes or fewer has no right part; the check keeps substr from starting past the
  // end.
  std::string_view right = bytes.size() > kImageLeft ? bytes.substr(kImageLeft, kImageRight) : "";
  return {fit(left, kImageLeft), fit(right, kImageRight)};
}

std::string ImageRecord::format() const {
  return fit(left, kImageLeft) + fit(right, kImageRight);
}

std::vector<WorkLine> menu_entries(std::string_view image) {
  std::vector<WorkLine> entries;
  for (size_t from = 0; from < image.size(); from += kImageRecord) {
    // Without this, a right slot padded from nothing would trim to an empty entry and be listed.
    const bool has_right = image.size() > from + kImageLeft;
    const ImageRecord record = ImageRecord::parse(image.substr(from, kImageRecord));
    for (const std::string* slot : {&record.left, &record.right}) {
      if (slot == &record.right && !has_right) break;  // a record cut short before this entry
      if (slot->starts_with(kEmptySlot)) continue;
      entries.push_back({trim(*slot)});
      if (slot->find(kChangeMenus) != std::string::npos) return entries;
    }
  }
  return entries;
}

std::string door_name(std::string_view entry) {
  if (entry.size() < kEntryPrefix)
    throw Fault(kBadArgument, "the menu entry " + std::string(entry) + ", holds no door name");
  return std::string(entry.substr(kEntryPrefix));
}

}  // namespace vk
