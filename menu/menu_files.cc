#include "menu/menu_files.h"

#include <optional>
#include <vector>

#include "menu/colouring.h"
#include "menu/column_title.h"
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

// The plain picture: banner, header file, then one line per storage line.
void write_plain_picture(Run& run, const std::string& menu_name,
                         const std::vector<std::string>& usage_list, const std::string& aaa_path) {
  File storage = File::open(run.livecat(menu_name + ".STR"), OpenMode::ReadExclusive);
  File aaa = File::open(aaa_path, OpenMode::WriteShared);

  aaa.write_line(banner_line(run.config.bbs_name, run.config.sysop_name));
  // A menu the sysop gave no description has no header file; it still gets
  // its column titles.
  std::string header = run.livecat(menu_name + ".hdr");
  if (file_exists(header)) {
    File hdr = File::open(header, OpenMode::ReadExclusive);
    for (const std::string& line : read_lines(hdr)) aaa.write_line(line);
  } else {
    aaa.write_line(column_title_line(""));
  }

  std::optional<std::string> footer;
  while (!storage.at_end()) {
    MenuLine line = menu_line(storage.read_line(), usage_list);
    if (!line.exit_entry) {
      aaa.write_line(line.text);
      continue;
    }
    // The entry after the exit entry (LiveCat's change-menus entry) is
    // shown by the footer; an exit entry that ends the menu has none.
    if (!storage.at_end()) storage.read_line();
    if (!footer) footer = make_footer_line(run);
    aaa.write_line(*footer);
  }
  // Closed here, not by the destructor, so a failed write stops the run
  // before the picture is copied over the display file.
  aaa.close();
}

void write_coloured_picture(const Run& run, const std::string& aaa_path,
                            const std::string& bbb_path) {
  File aaa = File::open(aaa_path, OpenMode::ReadShared);
  File bbb = File::open(bbb_path, OpenMode::WriteShared);
  bbb.write_line(kColourPictureStart);
  ColourPair colours = colours_from_setting(run.config.colour_codes, ColourOutput::Ansi);
  for (const std::string& line : colouring_pass(read_lines(aaa), colours)) bbb.write_line(line);
  bbb.close();
}

}  // namespace

void build_menu_files(Run& run, const std::string& menu_name) {
  std::vector<std::string> usage_list;
  {
    File usage = File::open(run.livecat("VK-MENU.STR"), OpenMode::ReadExclusive);
    usage_list = read_lines(usage);
  }

  const std::string aaa_path = run.livecat(menu_name + ".aaa");
  const std::string bbb_path = run.livecat(menu_name + ".bbb");
  write_plain_picture(run, menu_name, usage_list, aaa_path);
  write_coloured_picture(run, aaa_path, bbb_path);

  // A display file that cannot be replaced keeps its last picture until the next launch.
  if (move_file(aaa_path, run.livecat(menu_name + ".asc")) != 0 && file_exists(aaa_path))
    delete_file(aaa_path);
  if (move_file(bbb_path, run.livecat(menu_name + ".scr")) != 0 && file_exists(bbb_path))
    delete_file(bbb_path);
}

}  // namespace vk
