// The node lock: the lock file xxx.xxx in the shared directory. It is
// created already locked (a temporary holding an exclusive flock is linked
// into place) and the flock is held until the run ends, so a lock file whose
// flock is free belongs to a run that is gone and is taken over at once.
//
// Runs that find the lock held wait in line for it. The line lives in a
// file beside the lock (xxx.que), which is never erased: its first bytes
// count the tickets handed out, and each waiting run holds a lock on the
// one byte its ticket numbers (an open-file-description record lock, so it
// goes with the run's open file and with the run itself when it dies). A
// run whose ticket has no live ticket below it is first in line; only that
// run tries for the lock, so the lock goes to runs in the order they came,
// however many arrive later, and a run that died while waiting leaves the
// line at once. The holder's release (erasing the lock file, or ending
// without erasing it) wakes the waiters through inotify, with a short poll
// as the fallback where the directory cannot be watched.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace vk {

class NodeLock {
 public:
  enum class Attempt { Taken, HeldByOther };

  NodeLock();
  ~NodeLock();  // drops the flock and keeps the file: only release() erases it
  NodeLock(const NodeLock&) = delete;
  NodeLock& operator=(const NodeLock&) = delete;

  // One try at the lock file `dos_path` holding `line`: create it locked, or
  // take over a file whose holder is gone. Throws Fault when the directory
  // is missing or cannot be written.
  Attempt try_take(std::string_view dos_path, std::string_view line);
  bool held() const;
  // Erases the lock file this run holds and drops the flock.
  void release();

  // True when some run holds a ticket in the line kept in `queue_dos_path`.
  // Looks without writing anything; false when the line cannot be read.
  bool anyone_in_line(std::string_view queue_dos_path) const;
  // Takes a ticket in the line kept in `queue_dos_path`. Where the line
  // cannot be kept (a planted entry in its place, a directory that cannot
  // be written), the run waits without a place in it. Never throws.
  void join_line(std::string_view queue_dos_path);
  // True when no run that joined earlier is still waiting (or this run has
  // no place in the line).
  bool first_in_line() const;
  // Gives up the ticket.
  void leave_line();

  // Arms the wake-up on the lock file `dos_path` as it stands now. Call it
  // before looking at the lock, then wait_for_change(): a release between
  // the two is not missed.
  void watch(std::string_view dos_path);
  // Sleeps on `clock` until the armed lock file may have changed hands, at
  // most `seconds`.
  void wait_for_change(Clock& clock, double seconds);

 private:
  int fd_ = -1;
  std::string host_path_;
  int queue_fd_ = -1;
  long long ticket_ = -1;
  int inotify_fd_ = -1;
  int watch_ = -1;            // the watch on the lock file, -1 when none is armed
  bool lock_absent_ = false;  // the lock file was not there when armed
};

}  // namespace vk
