/*
 * Collects the board's menu names from one of two sources and then asks for a short description of
 * each. run_menu_stage picks the source: either the LiveCat name list, taking one first word per
 * line, or a scan of DOOR1.BAT to DOOR14.BAT for lines naming MONITOR.CFG, shown step by step on
 * the console. header_screen offers the first 14 non-empty names, each beside a field row. It
 * passes the confirmed rows to write_menu_headers, which replaces one header file per non-empty
 * description. Both discovery paths read the configuration before they open any file.
 */
#include "config/menu_discovery.h"

#include "board/column_title.h"
#include "board/files.h"
#include "config/config_file.h"
#include "config/config_screen.h"
#include "config/field_editor.h"
#include "platform/files.h"
#include "run/screen.h"
#include "run/text.h"

namespace vk {

namespace {

// The menu list and a door batch file are short texts.
constexpr std::int64_t kMaxListBytes = 1 << 20;

constexpr std::string_view kMonitor = "MONITOR.CFG";
constexpr FieldArea kListingBox{10, 20, 26, 56};
// A menu name is shown no wider than the panel's inside from column 11.
constexpr size_t kNameShown = 58;
// Names on the header screen stand in columns 20 to 41, left of the fields.
constexpr size_t kHeaderNameShown = 22;

void blank_panel_rows(Screen& screen) {
  for (int row = 4; row <= 23; ++row) blank_row(screen, row, 1, 78);
}

}  // namespace

std::string first_word(std::string_view text) {
  // find gives npos when there is no blank, and substr(0, npos) then keeps all the text.
  return std::string(text.substr(0, text.find(' ')));
}

std::optional<std::string> menu_named_by_batch_line(std::string_view line) {
  std::string text = upper(trim(line));
  size_t at = text.find(kMonitor);
  if (at == std::string::npos) return std::nullopt;
  // The search for the blank starts at the match itself, so 'MONITOR.CFGX MAIN' still gives MAIN.
  size_t blank = text.find(' ', at);
  // An empty string, unlike nullopt, means the line named MONITOR.CFG but no menu.
  if (blank == std::string::npos) return std::string();
  return trim(text.substr(blank + 1));
}

std::vector<std::string> offered_menus(const std::vector<std::string>& names) {
  std::vector<std::string> offered;
  for (const std::string& name : names) {
    if (offered.size() == kOfferedMenus) break;
    if (!name.empty()) offered.push_back(name);
  }
  return offered;
}

std::vector<std::string> read_menu_name_list(Run& run) {
  Console& console = run.console;
  console.set_colour(0, 0);
  blank_panel_rows(console);
  run.status("Attempting to locate and open Mnames.Lst file");
  read_configuration(run);
  std::vector<std::string> names;
  File list = File::open(run.livecat(kMenuNameList), OpenMode::ReadPlain, kMaxListBytes);
  while (!list.at_end()) names.push_back(first_word(list.read_line()));
  list.close();
  console.set_colour(15, 1);
  configuration_frame(console);
  paint_field_area(console, {6, 21, 8, 68}, 15, 1);
  return names;
}

std::vector<std::string> find_menus_in_door_batches(Run& run) {
  Console& console = run.console;
  read_configuration(run);
  paint_field_area(console, {6, 21, 8, 68}, 15, 1);
  panel_line(console, 6, "Trying to Search Door Bat Files 1 up to 14 For Menu Info");
  print_at(console, 8, 11, "Menu's Found");
  std::vector<std::string> names;
  int found = 0;
  for (int n = 1; n <= 14; ++n) {
    blank_row(console, 9, 26, 30);
    paint_field_area(console, kListingBox, 0, 15);
    std::string file_name = "DOOR" + std::to_string(n) + ".BAT";
    if (!file_exists(file_name)) continue;
    File batch = File::open(file_name, OpenMode::ReadPlain, kMaxListBytes);
    print_at(console, 9, 26,
             ("Found Door Bat File: " + file_name + std::string(10, ' ')).substr(0, 31));
    run.wait(1);
    // listing_row starts at 9, so the first shown line goes to row 10. When the count reaches row
    // 20 the box is repainted and the count restarts.
    int listing_row = 9;
    while (!batch.at_end()) {
      std::string line = upper(trim(batch.read_line()));
      if (line.empty()) continue;
      ++listing_row;
      print_at(console, listing_row, 27, line.substr(0, 30));
      if (listing_row == 20) {
        paint_field_area(console, kListingBox, 0, 15);
        listing_row = 9;
      }
      std::optional<std::string> menu = menu_named_by_batch_line(line);
      if (!menu) continue;
      console.set_colour(16, 15);
      print_at(console, listing_row, 27, line.substr(0, 30));
      console.set_colour(0, 15);
      run.wait(2);
      // Empty names are pushed too, so one file can add several entries. It adds at most one named
      // menu, because the break below ends its scan.
      names.push_back(*menu);
      if (menu->empty()) continue;  // no name after MONITOR.CFG: a later line may give one
      console.set_colour(15, 1);
      // found counts named menus only, placing them at column 11 on rows 9, 10, 11 and so on.
      print_at(console, 9 + found++, 11, menu->substr(0, kNameShown));
      console.set_colour(0, 15);
      break;
    }
    batch.close();
  }
  // Repainting rows 9 to 20 in panel colours removes the listing box and the file-name line.
  paint_field_area(console, {9, 20, 26, 56}, 15, 1);
  return names;
}

void header_screen(Run& run, Keyboard& keyboard, const std::vector<std::string>& names) {
  Console& console = run.console;
  std::vector<std::string> offered = offered_menus(names);
  if (!offered.empty()) {
    int m = static_cast<int>(offered.size());
    // One field row per offered menu, starting at row 9; five menus give rows 9 to 13, columns 42
    // to 60.
    FieldArea fields{9, 8 + m, 42, 60};
    // With fourteen menus row 22 is a field row: hint and question go below the panel.
    int question_row = fields.bottom >= 22 ? 24 : 22;
    paint_field_area(console, {8, 22, 8, 68}, 15, 1);
    blank_row(console, 7, 10, 63);
    panel_line(console, question_row, "Hit TAB Key when Done to Save");
    panel_line(console, 6, "Menu Header Display - Enter Short Description of Menu");
    panel_line(console, 7, "Menu Header Will Not be Made for BLANK descriptions");
    print_at(console, 8, 20, "Menu Name             Short Description");
    for (int k = 0; k < m; ++k)
      print_at(console, 9 + k, 20, offered[k].substr(0, kHeaderNameShown));
    paint_field_area(console, fields, 0, 15);
    // Each row is one menu's description: typing stops at the row's end
    // instead of running on into the next menu's row.
    edit_until_confirmed(run, keyboard, fields, kHeaderQuestion, question_row, RowEnd::Stops);
    // Lines come back one per field row, top first, so description i pairs with offered[i], not
    // names[i].
    write_menu_headers(run, offered, field_area_lines(console, fields));
  }
  // Both branches reach this point, so the panel is left blanked in 7 on 0 whether or not a screen
  // was shown.
  console.set_colour(7, 0);
  blank_panel_rows(console);
}

void write_menu_headers(const Run& run, const std::vector<std::string>& offered,
                        const std::vector<std::string>& descriptions) {
  // Stops at the shorter list; an empty description leaves any existing header file as it was.
  for (size_t i = 0; i < descriptions.size() && i < offered.size(); ++i) {
    if (descriptions[i].empty()) continue;
    // A launch may be reading the header this moment: it is replaced whole.
    replace_file(run.livecat(menu_file_name(offered[i], MenuFile::Header)),
                 column_title_line(descriptions[i]) + "\r\n");
  }
}

void run_menu_stage(Run& run, Keyboard& keyboard) {
  std::vector<std::string> names;
  if (run.command.job == Job::ConfigureHere) {
    names = read_menu_name_list(run);
  } else {
    names = find_menus_in_door_batches(run);
    run.wait(3);
  }
  header_screen(run, keyboard, names);
}

}  // namespace vk
