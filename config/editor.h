// The configuration run of /C, /O and /U: the settings screen, the node path
// screen, the menu stage (not in update mode) and the copy of VK-MENU.CFG
// into every node directory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/field_editor.h"
#include "platform/console.h"
#include "platform/keyboard.h"
#include "run/run.h"

namespace vk {

inline constexpr std::string_view kConfigurationQuestion =
    "         Is the above Configuration Info Correct y/N";
// The configuration file being replaced is kept under this name beside it.
inline constexpr std::string_view kBackupFile = "VK-MENU.BAK";

// Both screens edit 36 columns and save 37.
inline constexpr FieldArea kConfigurationFields{7, 21, 33, 68};
inline constexpr FieldArea kConfigurationSaved{7, 21, 33, 69};

// The smallest terminal the screens fit.
inline constexpr int kEditorCols = 80;
inline constexpr int kEditorRows = 24;

// What the two screens start from: the built-in values (a board without a
// configuration), the older file of an upgrade (held in the configuration),
// or the lines of the current VK-MENU.CFG as they stand.
enum class StartFrom { Defaults, OlderFile, CurrentFile };

struct Start {
  StartFrom from = StartFrom::Defaults;
  std::vector<std::string> lines;  // CurrentFile: every line of the file, as it stands
};

// The labels of settings rows 7 to 21 (row 9, the reserved line, has none).
const std::vector<std::string>& settings_labels();
// "Path for Node n" padded to 23 characters and ":".
std::string node_label(int node);

// What settings rows 7 to 21 show first: the built-in values; in update mode
// the older file's values (held in `config`) for the rows it has; or the
// current file's lines 1 to 15.
std::vector<std::string> settings_starting_values(const Config& config, const Start& start);
// What node rows 7 to 21 show first: the built-in node directories; in
// update mode node paths 1 to 15 held in `config`; or the current file's
// lines 16 to 30 (empty for a node the file has no line for).
std::vector<std::string> node_starting_values(const Config& config, const Start& start);
// The node lines past the fifteenth, which no screen shows: the current
// file's lines from line 31 on, written back as they stand; none otherwise.
std::vector<std::string> further_node_lines(const Start& start);

// The lines a confirmed screen saves. `saved` holds what the field editor
// reads off each row; a row the sysop left as it was first shown
// (`untouched`) gives its line of `kept` instead, as it stands, so that a
// value longer than its field, or with blanks at its ends, is written back
// whole. An empty `kept` keeps nothing.
std::vector<std::string> saved_lines(const std::vector<std::string>& saved,
                                     const std::vector<bool>& untouched,
                                     const std::vector<std::string>& kept);

// The text of a VK-MENU.CFG: the lines, each ended by CR LF.
std::string configuration_text(const std::vector<std::string>& lines);

// Why the configuration editor cannot be shown on a terminal with these
// facts, or nothing when it can: standard input and output must both be
// terminals that place the cursor (TERM set and not "dumb") of at least 80
// columns and 24 rows; a terminal that does not tell its size is taken as
// large enough. `command_line` ("/O") goes into the advice.
std::optional<std::string> terminal_refusal(const TerminalFacts& facts,
                                            std::string_view command_line);

// Called for /C, /O and /U before anything is drawn: throws Fault(kRefused)
// with terminal_refusal()'s reason when the terminal of standard input and
// output cannot show the editor. Reads the configuration the editor would
// start from first, so that the refusal can be logged where it names a
// LiveCat directory.
void check_editor_terminal(Run& run);

// A keyboard that makes sure before every poll that the terminal can still
// show the editor: `refusal` gives the reason it no longer can (a window
// made smaller than 80x24), and the poll throws Fault(kRefused) with it.
class WatchedKeyboard : public Keyboard {
 public:
  WatchedKeyboard(Console& console, Keyboard& keys,
                  std::function<std::optional<std::string>()> refusal);
  std::optional<Key> poll() override;

 private:
  Keyboard& keys_;
  std::function<std::optional<std::string>()> refusal_;
};

// Runs the configuration of run.command: /U upgrades an older VK-MENU.CFG
// and skips the menu stage; /C and /O start the screens from the current
// VK-MENU.CFG when there is one, and /O finds the menus in LiveCat's menu
// list, /C in the door batch files. Writes VK-MENU.CFG in the current
// directory, whole and at once when both screens are confirmed (leaving
// earlier keeps the old file), keeping the file it replaces as VK-MENU.BAK,
// and copies it into the node directories. Throws Fault (keyboard, files,
// configuration reader).
void run_configuration(Run& run, Keyboard& keyboard);

// run_configuration() on the terminal of standard input and output, watched
// by terminal_refusal() while it edits.
void configure_on_terminal(Run& run);

// Reads VK-MENU.CFG back and copies it to node 1, 2, ... up to the first
// empty node path, reporting each node: copied, or why not. The last line
// says how many nodes got the file. In update mode ends on "Upgrade
// Completed".
void copy_to_nodes(Run& run, StartFrom from);

// Why VK-MENU.CFG could not be copied into `directory`, given the copy's DOS
// code: the drive is not mapped, there is no such directory, or what the
// code says. Empty for code 0.
std::string copy_failure(std::string_view directory, int code);

}  // namespace vk
