// The bulletin run behind /A, /B and /ZERO: sorts both storage files and
// writes the callers and doors reports to the stat file, the bulletin and
// the screen files, then the usage history bulletin; /ZERO only resets the
// storage files.
#pragma once

#include <functional>
#include <string_view>

#include "run/run.h"

namespace vk {

// Runs the job of the command line (/A, /B or /ZERO) once the configuration
// is read and the node lock taken. Calls `release_lock` first, so launches on
// other nodes are not held back meanwhile. Throws Fault on any file that
// cannot be read or written; files written so far keep what they hold.
void bulletin_run(Run& run, const std::function<void()>& release_lock);

}  // namespace vk
