#include "menu/menu_files.h"

#include <optional>
#include <vector>

#include "board/column_title.h"
#include "board/files.h"
#include "menu/colouring.h"
#include "menu/footer.h"
#include "menu/menu_line.h"
#include "platform/files.h"
#include "run/text.h"

namespace vk {

namespace {

std::vector<std::string> read_lines(File& file) {
  std::vector<std::string> lines;
  while (!file.at_end()) lines.push_back(file.read_line());
  return lines;
}

// A header file holds a few lines of the sysop's description.
constexpr std::int64_t kMaxHeaderBytes = 64 * 1024;

// The plain picture: banner, header file, then one line per storage line.
std::vector<std::string> plain_picture(Run& run, const std::string& menu_name,
                                       const std::vector<std::string>& usage_list) {
  File storage = open_retrying(run, run.livecat(menu_file_name(menu_name, MenuFile::Storage)),
                               OpenMode::ReadExclusive);
  std::vector<std::string> picture;
  picture.push_back(banner_line(run.config.bbs_name, run.config.sysop_name));
  // A menu the sysop gave no description has no header file; it still gets
  // its column titles.
  std::string header = run.livecat(menu_file_name(menu_name, MenuFile::Header));
  if (entry_exists(header)) {
    File hdr = open_retrying(run, header, OpenMode::ReadExclusive, kMaxHeaderBytes);
    for (const std::string& line : read_lines(hdr)) picture.push_back(line);
  } else {
    picture.push_back(column_title_line(""));
  }

  std::optional<std::string> footer;
  while (!storage.at_end()) {
    MenuLine line = menu_line(storage.read_line(), usage_list);
    if (!line.exit_entry) {
      picture.push_back(line.text);
      continue;
    }
    // The entry after the exit entry (LiveCat's change-menus entry) is
    // shown by the footer; an exit entry that ends the menu has none.
    if (!storage.at_end()) storage.read_line();
    if (!footer) footer = make_footer_line(run);
    picture.push_back(*footer);
  }
  return picture;
}

}  // namespace

void build_menu_files(Run& run, const std::string& menu_name) {
  std::vector<std::string> usage_list;
  {
    File usage = open_retrying(run, run.livecat(kGameStorage.create), OpenMode::ReadExclusive);
    usage_list = read_lines(usage);
  }

  const std::vector<std::string> plain = plain_picture(run, menu_name, usage_list);
  Replacement asc(run.livecat(menu_file_name(menu_name, MenuFile::PlainPicture)));
  for (const std::string& line : plain) asc.file().write_line(line);
  Replacement scr(run.livecat(menu_file_name(menu_name, MenuFile::ColourPicture)));
  scr.file().write_line(kColourPictureStart);
  ColourPair colours = colours_from_setting(run.config.colour_codes, ColourOutput::Ansi);
  for (const std::string& line : colouring_pass(plain, colours)) scr.file().write_line(line);

  // A display file that cannot be replaced keeps its last picture until the next launch.
  asc.try_commit();
  scr.try_commit();
}

}  // namespace vk
