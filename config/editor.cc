#include "config/editor.h"

#include "config/config_file.h"
#include "config/config_screen.h"
#include "config/menu_discovery.h"
#include "config/upgrade.h"
#include "platform/files.h"
#include "run/screen.h"
#include "run/text.h"

namespace vk {

namespace {

constexpr int kFirstRow = 7;
constexpr int kRowCount = 15;
constexpr int kLabelColumn = 8;
// A starting value is shown no further than the screen's last column, so a
// long one cannot wrap into the rows below.
constexpr size_t kShownWidth = Screen::kCols - 33 + 1;

void print_rows(Screen& screen, int col, const std::vector<std::string>& texts, size_t width) {
  for (size_t k = 0; k < texts.size(); ++k)
    if (!texts[k].empty())
      print_at(screen, kFirstRow + static_cast<int>(k), col, texts[k].substr(0, width));
}

// Edits the fifteen rows until confirmed, then returns the fifteen lines of
// VK-MENU.CFG they give.
std::string confirmed_rows(Run& run, Keyboard& keyboard) {
  edit_until_confirmed(run, keyboard, kConfigurationFields, kConfigurationQuestion, 22);
  blank_row(run.console, 5, 10, 63);
  blank_row(run.console, 6, 10, 63);
  std::string lines = field_area_text(run.console, kConfigurationSaved);
  run.wait(2);
  return lines;
}

// Lines 1 to 15 of VK-MENU.CFG.
std::string settings_screen(Run& run, Keyboard& keyboard, StartFrom from) {
  Console& console = run.console;
  configuration_frame(console);
  blank_row(console, 6, 10, 63);
  print_rows(console, kLabelColumn, settings_labels(), std::string::npos);
  if (from == StartFrom::OlderFile) read_old_configuration(run);
  paint_field_area(console, kConfigurationFields, 0, 15);
  print_rows(console, 33, settings_starting_values(run.config, from), kShownWidth);
  return confirmed_rows(run, keyboard);
}

// Lines 16 to 30 of VK-MENU.CFG.
std::string node_screen(Run& run, Keyboard& keyboard, StartFrom from) {
  Console& console = run.console;
  configuration_frame(console);
  blank_row(console, 6, 10, 63);
  print_at(console, 6, 20, "ERASE all Node Paths that are NOT ACTIVE");
  std::vector<std::string> labels;
  for (int node = 1; node <= kRowCount; ++node) labels.push_back(node_label(node));
  print_rows(console, kLabelColumn, labels, std::string::npos);
  print_at(console, 22, 10, "Additional Nodes Maybe added by Editing VK-MENU.CFG - See Docs");
  paint_field_area(console, kConfigurationFields, 0, 15);
  print_rows(console, 33, node_starting_values(run.config, from), kShownWidth);
  return confirmed_rows(run, keyboard);
}

}  // namespace

const std::vector<std::string>& settings_labels() {
  static const std::vector<std::string> labels = {
      "Sysop's Name           :", "BBS Name               :", "",
      "COLOR CODES See Docs!! :", "Path ANSI HELLO File 1 :", "Path ASCII HELLO File 1:",
      "Path ANSI HELLO File 2 :", "Path ASCII HELLO File 2:", "Use WC! @ Codes?  Y/N  :",
      "Use ALIAS Names? Y/N   :", "Path to LIVECAT Files  :", "Path/Name of Stat File :",
      "Path/Name for Bulletin :", "Path/Name for Log Blt  :", "SYSOP Alias Name       :",
  };
  return labels;
}

std::string node_label(int node) {
  std::string label = "Path for Node " + std::to_string(node);
  label.resize(23, ' ');
  return label + ":";
}

std::vector<std::string> settings_starting_values(const Config& config, StartFrom from) {
  std::vector<std::string> values = {
      "Tobin Kestrelby",
      "The Amber Harbor",
      "",
      "2,1",
      "C:\\WC30\\DISP\\HELLO9N.BBS",
      "",
      "C:\\WC30\\DISP1\\HELLO9N.BBS",
      "",
      "Y",
      "N",
      "C:\\WC30\\LIVECAT",
      "C:\\WC30\\WCPRO.BBS",
      "C:\\WC30\\BULL\\BULL12.BBS",
      "C:\\WC30\\BULL\\BULL50.BBS",
      "JOHN DOE",
  };
  if (from == StartFrom::OlderFile) {
    values[0] = config.sysop_name;
    values[1] = config.bbs_name;
    values[2] = config.reserved;
    values[3] = config.colour_codes;
    values[10] = config.livecat_dir;
    values[11] = config.stat_file;
    values[12] = config.bulletin_file;
  }
  return values;
}

std::vector<std::string> node_starting_values(const Config& config, StartFrom from) {
  std::vector<std::string> values;
  for (int node = 1; node <= kRowCount; ++node)
    values.push_back(from == StartFrom::Defaults ? "C:\\WC30\\WCWORK\\NODE" + std::to_string(node)
                                                 : config.node_path(node));
  return values;
}

void run_configuration(Run& run, Keyboard& keyboard) {
  StartFrom from = run.command.job == Job::Upgrade ? StartFrom::OlderFile : StartFrom::Defaults;
  std::string settings = settings_screen(run, keyboard, from);
  std::string nodes = node_screen(run, keyboard, from);
  // Written once both screens are confirmed, and whole: a sysop who leaves
  // on the node screen keeps the old file with its node paths, and a launch
  // meanwhile never reads the settings without them.
  replace_file(kConfigFile, settings + nodes);
  if (from == StartFrom::Defaults)
    run_menu_stage(run, keyboard);
  else
    run.console.clear();
  copy_to_nodes(run, from);
}

void copy_to_nodes(Run& run, StartFrom from) {
  run.console.set_colour(7, 0);
  run.console.clear();
  run.status("Reading VK-MENU.CFG File");
  read_configuration(run);
  const std::string target = "\\" + std::string(kConfigFile);
  for (size_t node = 1; node < run.config.node_paths.size(); ++node) {
    std::string entry = trim(run.config.node_paths[node]);
    if (entry.empty()) break;
    if (copy_file(kConfigFile, entry + target) == 0) {
      run.status("Copy VK-MENU.CFG to " + run.config.node_paths[node]);
      run.wait(4);
    }
    run.pending_error = "Can't locate path from cfg file " + entry;
  }
  run.pending_error.clear();
  if (from == StartFrom::OlderFile) run.status("Upgrade Completed");
}

}  // namespace vk
