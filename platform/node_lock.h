// The node lock: the lock file xxx.xxx in the shared directory. It is
// created already locked (a temporary holding an exclusive flock is linked
// into place) and the flock is held until the run ends, so a lock file whose
// flock is free belongs to a run that is gone and is taken over at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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

 private:
  int fd_ = -1;
  std::string host_path_;
};

}  // namespace vk
