#include "launch/launch_run.h"

#include "launch/activity_log.h"
#include "launch/drop_file.h"
#include "launch/launch_command.h"
#include "launch/menu_storage.h"
#include "launch/totals_file.h"
#include "menu/menu_files.h"

namespace vk {

namespace {

// A DOS command tail held at most 127 characters, so no board's batch file
// names a longer menu; a name past this is a mistake, not a menu.
constexpr size_t kLongestMenuName = 64;

}  // namespace

std::string apply_sysop_alias(const Config& config, std::string_view player_name) {
  if (player_name == config.sysop_name && !config.sysop_alias.empty()) return config.sysop_alias;
  return std::string(player_name);
}

void launch_run(Run& run) {
  LaunchCommand command = launch_command(run.command);
  std::string_view problem = command_problem(command);
  if (problem.empty() && !command.special && command.menu_name.size() > kLongestMenuName)
    problem = kCommandIncorrect;
  if (!problem.empty()) fail(run, problem);
  if (command.special) command.menu_name = kSpecialMenu;
  const std::string& menu = command.menu_name;

  if (!command.special) {
    run.status("READING Livecat Menu Files");
    read_menu_image(run, menu);
    run.status("Verifying V/K Menu Storage File");
    verify_menu_storage(run, menu);
    run.status("Comparing Storage File To Work File");
    compare_menu_storage(run, menu);
  }

  run.status("Getting User's Name on Node " + command.node_number);
  std::string player =
      apply_sysop_alias(run.config, read_player_name(run.config, command.node_number));
  run.status("Updating User Storage for " + player);
  count_launch(run, kUserStorage, player);

  // A menu literally named OTHER takes this branch too, counting its door key.
  if (menu == kSpecialMenu) {
    run.status("Updating Game Storage File for /SPECIAL Switch");
    count_door(run, "[A] .. " + command.door + ",");
    append_log_record(run, player, command.door, kSpecialMenu);
    return;
  }
  run.status("Updating Game Storage File");
  record_launch(run, menu, command.door, player);
  run.status("Making Menu for " + menu);
  build_menu_files(run, menu);
}

}  // namespace vk
