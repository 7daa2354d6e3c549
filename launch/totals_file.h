// Counting a launch in a totals file: the user storage file (launches per
// player) or the game storage file (launches per door).
#pragma once

#include <string_view>

#include "board/files.h"
#include "platform/files.h"
#include "run/run.h"

namespace vk {

// Counts one launch of `key` in the totals file of the LiveCat directory:
// streams it through a temporary of its own beside the file, appends a new
// key, and puts the temporary in its place while the totals file stays
// locked, so no other count can slip in between. Creates the file (today's
// date, "key,1") when it is missing or holds no text. Throws Fault when any
// step fails, the replacement included; the totals file is then left as it
// was.
void count_launch(const Run& run, const TotalsNames& names, std::string_view key,
                  PlaceFile place = move_file);

}  // namespace vk
