// A LiveCat menu's storage during a launch. LiveCat's menu image is read into
// the work file; the menu storage file <menu>.str holds one storage line per
// entry with the entry's last launch; the game storage file counts every
// door by its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "run/run.h"

namespace vk {

// Read menu image: writes the work file from <menu>.img (which the binary
// open creates empty when it is missing).
void read_menu_image(const Run& run, std::string_view menu_name);

// Verify menu storage: creates <menu>.str from the work file when missing.
void verify_menu_storage(const Run& run, std::string_view menu_name);

// Compare menu storage: rewrites <menu>.str with every entry reset when a
// line no longer matches the work file, or when the menu gained entries.
void compare_menu_storage(const Run& run, std::string_view menu_name);

// Count door: shows the playing box with the door name and counts it in the
// game storage file.
void count_door(Run& run, std::string_view door_name, PlaceFile place = move_file);

// The launch recorded in the menu storage file: every storage line that
// begins with the door key gets the description of the launch. Opening it
// reads <menu>.str and writes its new contents into a temporary while the
// file stays locked, until commit() puts them in its place; an edit never
// committed leaves the file as it was.
class MenuStorageEdit {
 public:
  MenuStorageEdit(const Run& run, std::string_view menu_name, std::string_view door_key,
                  std::string_view description);
  // The entry texts of the lines recorded, in menu order.
  const std::vector<std::string>& recorded() const { return recorded_; }
  // Replaces <menu>.str whole; throws Fault when that fails.
  void commit(PlaceFile place = move_file);

 private:
  File storage_;
  Replacement next_;
  std::vector<std::string> recorded_;
};

}  // namespace vk
