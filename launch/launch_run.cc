#include "launch/launch_run.h"

#include "board/files.h"
#include "board/log_record.h"
#include "board/menu_entry.h"
#include "board/storage_line.h"
#include "launch/activity_log.h"
#include "launch/drop_file.h"
#include "launch/hello_report.h"
#include "launch/launch_command.h"
#include "launch/menu_storage.h"
#include "launch/totals_file.h"
#include "menu/menu_files.h"
#include "platform/files.h"
#include "run/text.h"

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

// The launch's stages, in order. Each stage finishes its own file whole
// before the next begins, so a failure leaves every file either as it was
// or as the stages before it left it.
void launch_run(Run& run) {
  LaunchCommand command = launch_command(run.command);
  std::string_view problem = command_problem(command);
  if (problem.empty() && !command.special && command.menu_name.size() > kLongestMenuName)
    problem = kCommandIncorrect;
  if (problem.empty()) problem = node_problem(command, run.config);
  if (!problem.empty()) fail(run, problem);
  if (command.special) command.menu_name = kSpecialMenu;
  const std::string& menu = command.menu_name;

  if (!command.special) {
    run.status("READING Livecat Menu Files");
    // A misspelt menu name in a batch file creates nothing.
    const std::string image = run.livecat(menu_file_name(menu, MenuFile::Image));
    if (!entry_exists(image))
      fail(run, "No menu image " + image + " - check the menu name in the door batch file");
    read_menu_image(run, menu);
    run.status("Verifying V/K Menu Storage File");
    verify_menu_storage(run, menu);
    run.status("Comparing Storage File To Work File");
    compare_menu_storage(run, menu);
  }

  run.status("Getting User's Name on Node " + command.node_number);
  const Options& given = run.command.options;
  std::string player =
      apply_sysop_alias(run.config, given.user        ? clean_player_name(*given.user)
                                    : given.drop_file ? read_player_name_at(run, *given.drop_file)
                                                      : read_player_name(run, command.node));
  if (player.empty()) fail(run, "The caller's name given with --user is blank");
  run.status("Updating User Storage for " + player);
  count_launch(run, kUserStorage, player);

  const DateTime now = run.clock.now();
  // A menu literally named OTHER takes this branch too, counting its door key.
  if (menu == kSpecialMenu) {
    run.status("Updating Game Storage File for /SPECIAL Switch");
    count_door(run, command.door);
    append_log_record(run, LogRecord::of_launch(player, command.door, now));
    refresh_recent_activity(run);
    return;
  }

  run.status("Updating Game Storage File");
  // The menu's storage and its pictures show the player in 20 columns.
  player = fit(player, kPlayerWidth);
  MenuStorageEdit storage(run, menu, command.door, launch_description(player, now));
  for (const std::string& entry : storage.recorded()) count_door(run, door_name(entry));
  storage.commit();
  for (const std::string& entry : storage.recorded())
    append_log_record(run, LogRecord::of_launch(player, logged_door_name(entry, false), now));
  if (!storage.recorded().empty()) refresh_recent_activity(run);

  run.status("Making Menu for " + menu);
  build_menu_files(run, menu);
}

}  // namespace vk
