/*
 * Runs the configuration editor. It paints two fifteen-row edit screens, settings and then node
 * paths, and edits each until confirmed. It then joins their lines with any lines past the
 * thirtieth of the current file and writes the result as VK-MENU.CFG, first copying an existing
 * file to VK-MENU.BAK. Finally it copies the file into each node directory. A Start value, set
 * once in run_configuration, decides what both screens show first and whether an untouched row
 * keeps its original line. The terminal is checked by check_editor_terminal before anything is
 * drawn and again before every key poll by WatchedKeyboard; either check throws Fault(kRefused).
 * The copy stage reads the written file back and lists each node's result through CopyReport,
 * which shows the newest lines in a fixed window.
 */
#include "config/editor.h"

#include <algorithm>

#include "config/config_file.h"
#include "config/config_screen.h"
#include "config/menu_discovery.h"
#include "config/upgrade.h"
#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/screen.h"
#include "run/text.h"

namespace vk {

namespace {

// The fifteen edited lines sit on rows 7 to 21; labels start in column 8 and values in column 33,
// the left edge of kConfigurationFields.
constexpr int kFirstRow = 7;
constexpr int kRowCount = 15;
constexpr int kLabelColumn = 8;
// A starting value is shown no further than the screen's last column, so a
// long one cannot wrap into the rows below.
constexpr size_t kShownWidth = Screen::kCols - 33 + 1;

// The copy stage lists the nodes under the status box, the newest at the
// bottom, in rows 10 to 22 from column 11; a longer line is cut there (the
// status box and the transcript have it whole).
constexpr int kReportTop = 10;
constexpr int kReportRows = 13;
constexpr int kReportColumn = 11;
// Report lines run from column 11 to column 78 (11 + 68 - 1).
constexpr size_t kReportWidth = 68;

// Text k goes to screen row 7 + k. An empty text prints nothing, so the reserved settings line
// leaves its row blank. A width of npos prints a text whole.
void print_rows(Screen& screen, int col, const std::vector<std::string>& texts, size_t width) {
  for (size_t k = 0; k < texts.size(); ++k)
    if (!texts[k].empty())
      print_at(screen, kFirstRow + static_cast<int>(k), col, texts[k].substr(0, width));
}

// The characters of a configuration row's edited columns.
std::string row_cells(const Screen& screen, int row) {
  // Columns are counted from 1, hence left - 1 as the index; 68 - 33 + 1 gives the 36 edited
  // characters.
  const FieldArea& area = kConfigurationFields;
  return screen.row_text(row).substr(area.left - 1, area.right - area.left + 1);
}

// Lines `from` to `from` + 14 (counted from 0), empty past the end.
std::vector<std::string> fifteen_lines(const std::vector<std::string>& lines, size_t from) {
  std::vector<std::string> rows;
  for (size_t k = from; k < from + kRowCount; ++k) rows.push_back(k < lines.size() ? lines[k] : "");
  return rows;
}

// Prints the starting values into the painted fields, edits the fifteen
// rows until confirmed, and returns the fifteen lines they give. With
// `kept` lines, a row left as it was first shown gives its kept line.
std::vector<std::string> confirmed_rows(Run& run, Keyboard& keyboard,
                                        const std::vector<std::string>& starting,
                                        const std::vector<std::string>& kept) {
  Console& console = run.console;
  paint_field_area(console, kConfigurationFields, 0, 15);
  print_rows(console, 33, starting, kShownWidth);
  std::vector<std::string> shown;
  // The snapshot is taken after printing and before editing, so a row counts as untouched when it
  // matches what was first shown. For a value longer than 36 columns, that is the cut value rather
  // than the whole one.
  for (int k = 0; k < kRowCount; ++k) shown.push_back(row_cells(console, kFirstRow + k));

  edit_until_confirmed(run, keyboard, kConfigurationFields, kConfigurationQuestion, 22);
  std::vector<bool> untouched;
  for (int k = 0; k < kRowCount; ++k)
    untouched.push_back(row_cells(console, kFirstRow + k) == shown[static_cast<size_t>(k)]);
  blank_row(console, 5, 10, 63);
  blank_row(console, 6, 10, 63);
  // Lines are read from the saved area, columns 33 to 69, one column wider than the area compared
  // above.
  std::vector<std::string> lines =
      saved_lines(field_area_lines(console, kConfigurationSaved), untouched, kept);
  run.wait(2);
  return lines;
}

// Lines 1 to 15 of VK-MENU.CFG.
std::vector<std::string> settings_screen(Run& run, Keyboard& keyboard, const Start& start) {
  Console& console = run.console;
  configuration_frame(console);
  blank_row(console, 6, 10, 63);
  print_rows(console, kLabelColumn, settings_labels(), std::string::npos);
  // For an upgrade the older file is read into run.config here, before settings_starting_values
  // reads from it; node_screen later uses the same run.config without reading it again.
  if (start.from == StartFrom::OlderFile) read_old_configuration(run);
  std::vector<std::string> starting = settings_starting_values(run.config, start);
  // Only a current file passes its starting values as kept, so an untouched row writes back the
  // file's line whole. Defaults and upgrades pass nothing, so every row is saved as the editor
  // reads it.
  return confirmed_rows(
      run, keyboard, starting,
      start.from == StartFrom::CurrentFile ? starting : std::vector<std::string>{});
}

// Lines 16 to 30 of VK-MENU.CFG.
std::vector<std::string> node_screen(Run& run, Keyboard& keyboard, const Start& start) {
  Console& console = run.console;
  configuration_frame(console);
  blank_row(console, 6, 10, 63);
  print_at(console, 6, 20, "ERASE all Node Paths that are NOT ACTIVE");
  std::vector<std::string> labels;
  for (int node = 1; node <= kRowCount; ++node) labels.push_back(node_label(node));
  print_rows(console, kLabelColumn, labels, std::string::npos);
  print_at(console, 22, 10, "Additional Nodes Maybe added by Editing VK-MENU.CFG - See Docs");
  std::vector<std::string> starting = node_starting_values(run.config, start);
  return confirmed_rows(
      run, keyboard, starting,
      start.from == StartFrom::CurrentFile ? starting : std::vector<std::string>{});
}

// Keeps the file being replaced as VK-MENU.BAK, then puts the new one in
// its place whole. Nothing is written when the old file cannot be kept.
void write_configuration(const std::string& text) {
  // A backup is made only when there is a file to replace. A failed copy throws before
  // replace_file, so the old file stays as it was.
  if (entry_exists(kConfigFile)) {
    int code = copy_file(kConfigFile, kBackupFile);
    if (code != 0)
      throw Fault(code, "VK-MENU.CFG was not written: the file it replaces could not be kept as " +
                            std::string(kBackupFile) + " (DOS error " + std::to_string(code) +
                            ") - check that the current directory can be written");
  }
  replace_file(kConfigFile, text);
}

// The lines under the copy stage's status box, the last kReportRows shown.
class CopyReport {
 public:
  explicit CopyReport(Console& console) : console_(console) {}

  void add(const std::string& line, int fg) {
    lines_.push_back({line, fg});
    size_t first = lines_.size() > kReportRows ? lines_.size() - kReportRows : 0;
    for (size_t k = first; k < lines_.size(); ++k) {
      int row = kReportTop + static_cast<int>(k - first);
      console_.set_colour(7, 0);
      blank_row(console_, row, kReportColumn, static_cast<int>(kReportWidth));
      console_.set_colour(lines_[k].fg, 0);
      print_at(console_, row, kReportColumn, lines_[k].text.substr(0, kReportWidth));
    }
    console_.set_colour(7, 0);
  }

 private:
  struct Line {
    std::string text;
    int fg;
  };
  Console& console_;
  std::vector<Line> lines_;
};

}  // namespace

const std::vector<std::string>& settings_labels() {
  // The third label is empty because row 9 is the reserved line and print_rows skips it.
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
  // Padding (or cutting) to 23 characters puts the colon in column 31 when printed from column 8,
  // the same column as the settings labels' colons.
  label.resize(23, ' ');
  return label + ":";
}

std::vector<std::string> settings_starting_values(const Config& config, const Start& start) {
  if (start.from == StartFrom::CurrentFile) return fifteen_lines(start.lines, 0);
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
  // An upgrade replaces only indexes 0 to 3 and 10 to 12 from the older file. The hello paths, the
  // two Y/N answers, the log bulletin and the alias keep their built-in values.
  if (start.from == StartFrom::OlderFile) {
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

std::vector<std::string> node_starting_values(const Config& config, const Start& start) {
  if (start.from == StartFrom::CurrentFile) return fifteen_lines(start.lines, 15);
  std::vector<std::string> values;
  for (int node = 1; node <= kRowCount; ++node)
    values.push_back(start.from == StartFrom::Defaults
                         ? "C:\\WC30\\WCWORK\\NODE" + std::to_string(node)
                         : config.node_path(node));
  return values;
}

std::vector<std::string> further_node_lines(const Start& start) {
  if (start.from != StartFrom::CurrentFile || start.lines.size() <= 30) return {};
  return std::vector<std::string>(start.lines.begin() + 30, start.lines.end());
}

std::vector<std::string> saved_lines(const std::vector<std::string>& saved,
                                     const std::vector<bool>& untouched,
                                     const std::vector<std::string>& kept) {
  std::vector<std::string> lines = saved;
  // The loop stops at the shortest of the three vectors, so an empty kept changes nothing, and
  // saved lines beyond kept stay as read.
  for (size_t k = 0; k < lines.size() && k < kept.size() && k < untouched.size(); ++k)
    if (untouched[k]) lines[k] = kept[k];
  return lines;
}

std::string configuration_text(const std::vector<std::string>& lines) {
  std::string text;
  // Every line, the last included, ends in CR LF; no lines give empty text.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::optional<std::string> terminal_refusal(const TerminalFacts& facts,
                                            std::string_view command_line) {
  std::string reason;
  bool too_small = false;
  // The checks run in order and the first failure gives the reason. The size test applies only
  // when both sizes are positive, so a size of 0 counts as unknown and passes. A 100x20 terminal
  // fails on rows and reads "this one is 100x20".
  if (!facts.input_is_terminal) {
    reason = "standard input is not a terminal";
  } else if (!facts.output_is_terminal) {
    reason = "standard output is not a terminal";
  } else if (facts.term.empty()) {
    reason = "TERM is not set";
  } else if (facts.term == "dumb") {
    reason = "TERM is dumb";
  } else if (facts.rows > 0 && facts.cols > 0 &&
             (facts.cols < kEditorCols || facts.rows < kEditorRows)) {
    reason = "this one is " + std::to_string(facts.cols) + "x" + std::to_string(facts.rows);
    too_small = true;
  } else {
    return std::nullopt;
  }
  // Only a terminal that is too small is told to grow its window; every other refusal is told to
  // start again in a terminal.
  std::string again = "vk-menu " + std::string(command_line);
  return "The configuration editor needs a terminal of at least " + std::to_string(kEditorCols) +
         "x" + std::to_string(kEditorRows) + " that can place the cursor, but " + reason + ": " +
         (too_small ? "make the window larger and start " + again + " again"
                    : "start " + again + " in a terminal window or an ssh session");
}

void check_editor_terminal(Run& run) {
  std::optional<std::string> why = terminal_refusal(terminal_facts(), run.command.text);
  if (!why) return;
  // The error log is kept in the LiveCat directory of the configuration the
  // editor would have started from; without one the refusal is not logged.
  if (file_exists(kConfigFile)) {
    std::vector<std::string> lines = configuration_file_lines();
    // An upgrade parses the older format once there are at least 7 lines; other jobs need 15 lines
    // for the current format. With fewer lines, config is left as it was.
    if (run.command.job == Job::Upgrade) {
      if (lines.size() >= 7) parse_old_configuration(lines, run.config);
    } else if (lines.size() >= 15) {
      parse_configuration(lines, run.config);
    }
  }
  throw Fault(kRefused, *why);
}

WatchedKeyboard::WatchedKeyboard(Console& console, Keyboard& keys,
                                 std::function<std::optional<std::string>()> refusal)
    : Keyboard(console), keys_(keys), refusal_(std::move(refusal)) {}

std::optional<Key> WatchedKeyboard::poll() {
  // The refusal is checked before each poll, so a window made smaller during editing stops the run
  // at the next poll.
  if (std::optional<std::string> why = refusal_()) throw Fault(kRefused, *why);
  return keys_.poll();
}

void run_configuration(Run& run, Keyboard& keyboard) {
  Start start;
  // An upgrade always starts from the older file, even when a current one exists. Otherwise a
  // readable current file is used and parsed into run.config. With neither, Start keeps its
  // Defaults.
  if (run.command.job == Job::Upgrade) {
    start.from = StartFrom::OlderFile;
  } else if (std::optional<std::vector<std::string>> lines = current_configuration_lines()) {
    start.from = StartFrom::CurrentFile;
    start.lines = std::move(*lines);
    parse_configuration(start.lines, run.config);
  }
  std::vector<std::string> lines = settings_screen(run, keyboard, start);
  std::vector<std::string> nodes = node_screen(run, keyboard, start);
  lines.insert(lines.end(), nodes.begin(), nodes.end());
  std::vector<std::string> further = further_node_lines(start);
  lines.insert(lines.end(), further.begin(), further.end());
  // Written once both screens are confirmed, and whole: a sysop who leaves
  // on the node screen keeps the old file with its node paths, and a launch
  // meanwhile never reads the settings without them.
  write_configuration(configuration_text(lines));
  if (start.from != StartFrom::OlderFile)
    run_menu_stage(run, keyboard);
  else
    run.console.clear();
  copy_to_nodes(run, start.from);
}

void configure_on_terminal(Run& run) {
  TerminalKeyboard terminal(run.console);
  std::string command_line = run.command.text;
  // The command text is copied into the lambda, so every poll builds its advice from the same
  // text.
  WatchedKeyboard keyboard(run.console, terminal, [command_line] {
    return terminal_refusal(terminal_facts(), command_line);
  });
  run_configuration(run, keyboard);
}

std::string copy_failure(std::string_view directory, int code) {
  // An unmapped drive is reported before the code is looked at, and a missing directory next. So
  // "X:\NODE1" on a drive with no disk gives "drive X: is not mapped" whatever the DOS code.
  if (code == 0) return "";
  DosPathParts parts = split_dos_path(directory);
  if (parts.drive && !drive_has_disk(parts.drive)) {
    std::string drive(1, parts.drive);
    return "drive " + drive + ": is not mapped";
  }
  if (!entry_exists(directory)) return "no such directory";
  switch (code) {
    case kAccessDenied:
      return "permission denied";
    case kWriteProtected:
      return "read-only file system";
    case kSharingViolation:
      return "its VK-MENU.CFG is in use";
    case kDiskFull:
      return "disk full";
    default:
      return "the copy failed (DOS error " + std::to_string(code) + ")";
  }
}

void copy_to_nodes(Run& run, StartFrom from) {
  run.console.set_colour(7, 0);
  run.console.clear();
  run.status("Reading VK-MENU.CFG File");
  // The file is read back from disk, so the node paths used below are the ones just written.
  read_configuration(run);
  const std::string target = "\\" + std::string(kConfigFile);
  CopyReport report(run.console);
  int tried = 0, copied = 0;
  for (size_t node = 1; node < run.config.node_paths.size(); ++node) {
    std::string entry = trim(run.config.node_paths[node]);
    // The loop starts at node 1 and stops at the first empty path. If node 4 is empty, node 5 is
    // never tried, and tried counts only the nodes before it.
    if (entry.empty()) break;
    ++tried;
    // The trimmed path gets "\VK-MENU.CFG" appended, so C:\WC30\WCWORK\NODE1 becomes
    // C:\WC30\WCWORK\NODE1\VK-MENU.CFG.
    std::string why = copy_failure(entry, copy_file(kConfigFile, entry + target));
    std::string number = "Node " + std::to_string(node) + ": ";
    if (why.empty()) {
      ++copied;
      run.status("Copy VK-MENU.CFG to " + run.config.node_paths[node]);
      report.add(number + "copied to " + entry, 15);
    } else {
      run.status("Not copied to " + entry + ": " + why);
      report.add(number + "not copied to " + entry + " - " + why, 14);
    }
    run.wait(4);
    // This is set after each node, whatever its result, and cleared only once the summary has been
    // shown.
    run.pending_error = "Can't locate path from cfg file " + entry;
  }
  std::string summary = "VK-MENU.CFG copied to " + std::to_string(copied) + " of " +
                        std::to_string(tried) +
                        (tried == 1 ? " node directory" : " node directories");
  report.add(summary, 15);
  run.console.transcript(summary);
  run.pending_error.clear();
  if (from == StartFrom::OlderFile)
    run.status("Upgrade Completed");
  else
    run.wait(4);  // the report stays up before the next screen replaces it
}

}  // namespace vk
