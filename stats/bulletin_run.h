// The bulletin run behind /A, /B and /ZERO: sorts both storage files and
// writes the callers and doors reports to the stat file, the bulletin and
// the screen files, then the usage history bulletin; /ZERO only resets the
// storage files.
#pragma once

#include <functional>
#include <string_view>

#include "run/dispatch.h"
#include "run/run.h"

namespace vk {

// Runs the job of the command line (/A, /B or /ZERO) once the configuration
// is read. Makes its opening pause, then takes the node lock through `lock`
// and keeps it while it sorts, reads and writes, so launches on other nodes
// wait for it rather than meet its files half done; lets it go when the
// files are written. Throws Fault on any file that cannot be read or
// written; files written so far keep what they hold.
void bulletin_run(Run& run, const LockHold& lock);

}  // namespace vk
