#include "launch/menu_storage.h"

#include <cstdio>

#include "launch/activity_log.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "run/screen.h"
#include "run/text.h"

namespace vk {

namespace {

constexpr std::string_view kEmptySlot = "[ ] ..";
constexpr std::string_view kChangeMenus = "[Z]";
constexpr size_t kEntryPrefix = 7;  // "[A] .. " before the door name

std::string two_digits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string menu_file(const Run& run, std::string_view menu_name, std::string_view extension) {
  return run.livecat(std::string(menu_name) + std::string(extension));
}

// (Re)creates a menu storage file with one line made from each work-file line.
void write_storage_from_work(const Run& run, const std::string& storage_name,
                             std::string (*storage_line)(std::string_view)) {
  File work = File::open(run.livecat(kWorkFileRead), OpenMode::ReadExclusive);
  std::string bytes;
  while (!work.at_end()) bytes += storage_line(work.read_line()) + "\r\n";
  work.close();
  // Replaced whole: a reader or a reset node never leaves a torn storage file.
  replace_file(storage_name, bytes);
}

}  // namespace

std::vector<std::string> menu_entries(std::string_view image) {
  std::vector<std::string> entries;
  for (size_t record = 0; record < image.size(); record += kImageRecord) {
    const size_t slots[2][2] = {{record, kImageLeft},
                                {record + kImageLeft, kImageRecord - kImageLeft}};
    for (const auto& [from, width] : slots) {
      if (from >= image.size()) break;  // a record cut short before this entry
      std::string entry = fit(image.substr(from, width), width);
      if (entry.starts_with(kEmptySlot)) continue;
      entries.push_back(trim(entry));
      if (entry.find(kChangeMenus) != std::string::npos) return entries;
    }
  }
  return entries;
}

std::string fresh_storage_line(std::string_view entry_text) {
  return std::string(entry_text) + ",";
}

std::string reset_storage_line(std::string_view entry_text) {
  return fresh_storage_line(entry_text) + std::string(kMenuReset);
}

bool storage_line_matches(std::string_view storage_line, std::string_view work_line) {
  return !storage_line.empty() && storage_line.find(work_line) != std::string_view::npos;
}

std::string launch_description(std::string_view player_name, const DateTime& when) {
  return fit(player_name, kPlayerWidth) + "  " + two_digits(when.month) + "/" +
         two_digits(when.day) + "  " + two_digits(when.hour) + ":" + two_digits(when.minute);
}

std::string storage_entry(std::string_view storage_line) {
  CommaFields fields;
  if (comma_split(storage_line, fields)) return fields.first;
  return trim(storage_line) + ",";
}

std::string door_text(std::string_view entry_with_comma) {
  if (entry_with_comma.size() <= kEntryPrefix)
    throw Fault(kBadArgument,
                "the menu entry " + std::string(entry_with_comma) + " holds no door name");
  return std::string(entry_with_comma.substr(kEntryPrefix));
}

void read_menu_image(const Run& run, std::string_view menu_name) {
  File image = File::open(menu_file(run, menu_name, ".img"), OpenMode::Binary, kMaxMenuImage);
  File work = File::open(run.livecat(kWorkFileWritten), OpenMode::WriteExclusive);
  for (const std::string& entry : menu_entries(image.read_all())) work.write_line(entry);
  work.close();
  image.close();
}

void verify_menu_storage(const Run& run, std::string_view menu_name) {
  std::string storage_name = menu_file(run, menu_name, ".str");
  if (file_exists(storage_name)) return;
  write_storage_from_work(run, storage_name, fresh_storage_line);
}

void compare_menu_storage(const Run& run, std::string_view menu_name) {
  std::string storage_name = menu_file(run, menu_name, ".str");
  if (!file_exists(storage_name)) return;
  File storage = File::open(storage_name, OpenMode::ReadExclusive);
  File work = File::open(run.livecat(kWorkFileRead), OpenMode::ReadExclusive);
  bool changed = false;
  while (!changed && !work.at_end()) {
    std::string work_line = work.read_line();
    // A menu that gained entries at its end has changed too.
    changed = storage.at_end() || !storage_line_matches(storage.read_line(), work_line);
  }
  work.close();
  if (changed) write_storage_from_work(run, storage_name, reset_storage_line);
  storage.close();
}

void count_door(Run& run, std::string_view entry_with_comma, ReplaceFile replace) {
  std::string door = door_text(entry_with_comma);
  playing_box(run.console, door);
  door.pop_back();  // the comma
  count_launch(run, kGameStorage, door, replace);
}

void record_launch(Run& run, std::string_view menu_name, std::string_view door_key,
                   std::string& player_name, ReplaceFile replace) {
  player_name = fit(player_name, kPlayerWidth);
  std::string storage_name = menu_file(run, menu_name, ".str");
  // The storage file stays open (and locked) until its replacement is in place.
  File storage = File::open(storage_name, OpenMode::ReadExclusive);
  Replacement next(storage_name);
  File& work = next.file();
  while (!storage.at_end()) {
    std::string line = storage.read_line();
    if (line.starts_with(door_key)) {
      std::string entry = storage_entry(line);
      count_door(run, entry, replace);
      line = entry + launch_description(player_name, run.clock.now());
      append_log_record(run, player_name, entry, menu_name);
    }
    work.write_line(line);
  }
  next.commit(replace);
  storage.close();
}

}  // namespace vk
