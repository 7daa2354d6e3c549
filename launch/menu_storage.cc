/*
 * Carries a launch through a menu's storage: read_menu_image turns <menu>.img into the work file,
 * verify_menu_storage and compare_menu_storage then create or reset <menu>.str from that work
 * file, and MenuStorageEdit records the launch in it. launch_run calls them in that order, each
 * relying on the work file or storage the step before left. Every file here is opened through
 * open_retrying, and storage contents are replaced whole rather than edited in place.
 */
#include "launch/menu_storage.h"

#include "board/files.h"
#include "board/menu_entry.h"
#include "board/storage_line.h"
#include "board/totals_record.h"
#include "launch/totals_file.h"
#include "platform/files.h"
#include "run/screen.h"

namespace vk {

namespace {

std::string menu_path(const Run& run, std::string_view menu_name, MenuFile file) {
  return run.livecat(menu_file_name(menu_name, file));
}

// (Re)creates a menu storage file with one line for each work-file entry,
// each with the given description.
void write_storage_from_work(const Run& run, const std::string& storage_name,
                             std::string_view description) {
  File work = open_retrying(run, run.livecat(kWorkFileRead), OpenMode::ReadExclusive);
  std::string bytes;
  while (!work.at_end()) {
    WorkLine line = WorkLine::parse(work.read_line());
    // Each work line keeps only its entry; the description is the caller's choice, blank on
    // creation and kMenuReset on a reset.
    bytes += StorageLine{line.entry, std::string(description)}.format() + "\r\n";
  }
  work.close();
  // Replaced whole: a reader or a reset node never leaves a torn storage file.
  replace_retrying(run, storage_name, bytes);
}

}  // namespace

void read_menu_image(const Run& run, std::string_view menu_name) {
  File image = open_retrying(run, menu_path(run, menu_name, MenuFile::Image), OpenMode::Binary,
                             kMaxMenuImage);
  File work = open_retrying(run, run.livecat(kWorkFileWritten), OpenMode::WriteExclusive);
  for (const WorkLine& line : menu_entries(image.read_all())) work.write_line(line.format());
  work.close();
  image.close();
}

void verify_menu_storage(const Run& run, std::string_view menu_name) {
  std::string storage_name = menu_path(run, menu_name, MenuFile::Storage);
  // An existing file is left for compare_menu_storage to check.
  if (file_exists(storage_name)) return;
  write_storage_from_work(run, storage_name, "");
}

void compare_menu_storage(const Run& run, std::string_view menu_name) {
  std::string storage_name = menu_path(run, menu_name, MenuFile::Storage);
  if (!file_exists(storage_name)) return;
  File storage = open_retrying(run, storage_name, OpenMode::ReadExclusive);
  File work = open_retrying(run, run.livecat(kWorkFileRead), OpenMode::ReadExclusive);
  bool changed = false;
  // Reading stops at the first mismatch, since one changed line resets every entry.
  while (!changed && !work.at_end()) {
    WorkLine line = WorkLine::parse(work.read_line());
    // A menu that gained entries at its end has changed too.
    changed = storage.at_end() || !storage_line_matches(storage.read_line(), line.entry);
  }
  work.close();
  if (changed) write_storage_from_work(run, storage_name, kMenuReset);
  storage.close();
}

void count_door(Run& run, std::string_view door_name, PlaceFile place) {
  playing_box(run.console, std::string(door_name) + ",");
  count_launch(run, kGameStorage, door_name, place);
}

MenuStorageEdit::MenuStorageEdit(const Run& run, std::string_view menu_name,
                                 std::string_view door_key, std::string_view description)
    : storage_(open_retrying(run, menu_path(run, menu_name, MenuFile::Storage),
                             OpenMode::ReadExclusive)),
      next_(menu_path(run, menu_name, MenuFile::Storage)) {
  while (!storage_.at_end()) {
    std::string line = storage_.read_line();
    // The door key carries its brackets, such as "[A]", so only lines starting with that key are
    // recorded, and when several lines do, each of them is.
    if (line.starts_with(door_key)) {
      StorageLine recorded = StorageLine::parse(line);
      // An entry too short to hold a door name fails the launch before
      // anything is written.
      door_name(recorded.entry);
      recorded_.push_back(recorded.entry);
      recorded.description = std::string(description);
      line = recorded.format();
    }
    // Every line, changed or not, is copied into the replacement that commit() later puts in
    // place.
    next_.file().write_line(line);
  }
}

void MenuStorageEdit::commit(PlaceFile place) {
  // The new contents are put in place before the read handle is closed, so the old file stays open
  // until then.
  next_.commit(place);
  storage_.close();
}

}  // namespace vk
