// The menu image reader on any bytes. Walking the image's slots (44 and 34
// bytes, left before right) beside the entries read: each entry is the next
// slot that is not empty ("[ ] .." first), without its blanks at both ends;
// a slot cut short by the end of the file is read as far as it goes; the
// entries stop with the first slot that holds "[Z]", or at the end.
#include <string>

#include "board/menu_entry.h"
#include "fuzz/fuzz_target.h"

namespace {

using vk::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view image = vk::fuzz::input_text(data, size);
  std::vector<std::string> entries;
  for (const vk::WorkLine& line : vk::menu_entries(image)) entries.push_back(line.entry);

  size_t taken = 0;
  bool ended = false;
  for (size_t from = 0; from < image.size() && !ended;) {
    bool left = from % vk::kImageRecord == 0;
    size_t width = left ? vk::kImageLeft : vk::kImageRecord - vk::kImageLeft;
    std::string_view slot = image.substr(from, width);
    from += width;
    if (slot.starts_with("[ ] ..")) continue;
    require(taken < entries.size(), "every slot that is not empty gives an entry");
    require(entries[taken] == vk::fuzz::blanks_off(slot),
            "an entry is its slot without blanks at both ends, in image order");
    ++taken;
    ended = slot.find("[Z]") != std::string_view::npos;
  }
  require(taken == entries.size(), "the entries are the slots' and no more");
  for (size_t i = 0; i + 1 < entries.size(); ++i)
    require(entries[i].find("[Z]") == std::string::npos, "only the last entry holds [Z]");
  for (const std::string& entry : entries)
    require(entry.size() <= vk::kImageLeft, "an entry is no wider than its slot");
  // Every record gives back its bytes, a record cut short with blanks added.
  for (size_t from = 0; from < image.size(); from += vk::kImageRecord) {
    std::string_view bytes = image.substr(from, vk::kImageRecord);
    std::string formatted = vk::ImageRecord::parse(bytes).format();
    require(formatted.size() == vk::kImageRecord, "a record is 78 bytes");
    require(formatted.substr(0, bytes.size()) == bytes, "a record gives back its bytes");
  }
  return 0;
}
