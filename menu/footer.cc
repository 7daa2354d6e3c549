#include "menu/footer.h"

#include "platform/files.h"
#include "run/text.h"

namespace vk {

namespace {

constexpr char kRule = '\xC4';         // ─
constexpr char kLeftCorner = '\xD3';   // ╙
constexpr char kRightCorner = '\xBD';  // ╜
constexpr std::string_view kSeparator = "\xC4\xC4\xC4";

struct FooterItem {
  std::string_view word;  // empty: cannot be excluded
  std::string_view text;
};

constexpr FooterItem kItems[] = {
    {"", "[Z]=Change Menus"},
    {"COLOR", "[COLOR]= On/Off"},
    {"BYE", "[BYE]= LogOff"},
    {"SCORE", "[SCORE]= Scoreboard"},
};

}  // namespace

std::set<std::string> exclusion_words(const std::vector<std::string>& lines) {
  std::set<std::string> words;
  for (const std::string& line : lines) words.insert(trim(upper(line)));
  return words;
}

std::string footer_line(const std::set<std::string>& excluded) {
  std::string items;
  for (const FooterItem& item : kItems) {
    if (!item.word.empty() && excluded.count(std::string(item.word))) continue;
    items += item.text;
    items += kSeparator;
  }
  // Every item with its separator but the first has an even length, so one
  // rule character less centres the items in the 76 columns between corners.
  items.pop_back();
  std::string side((76 - items.size()) / 2, kRule);
  return kLeftCorner + side + items + side + kRightCorner;
}

std::string footer_line_without_exclusions() {
  std::string items;
  for (const FooterItem& item : kItems) {
    if (!items.empty()) items += kSeparator;
    items += item.text;
  }
  return kLeftCorner + std::string(2, kRule) + items + std::string(2, kRule) + kRightCorner;
}

namespace {
// The exclusion file holds a word or two.
constexpr std::int64_t kMaxExclusionBytes = 64 * 1024;
}  // namespace

std::string make_footer_line(const Run& run) {
  std::string path = run.livecat(kExclusionFile);
  if (!entry_exists(path)) return footer_line_without_exclusions();
  File file = File::open(path, OpenMode::ReadShared, kMaxExclusionBytes);
  std::vector<std::string> lines;
  while (!file.at_end()) lines.push_back(file.read_line());
  file.close();
  return footer_line(exclusion_words(lines));
}

}  // namespace vk
