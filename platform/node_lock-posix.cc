#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/node_lock.h"

namespace vk {

namespace {

[[noreturn]] void lock_fault(int err, const std::string& what, std::string_view dos_path) {
  throw Fault(err == ENOENT   ? kPathNotFound
              : err == EACCES ? kAccessDenied
                              : kGeneralFailure,
              what + " " + std::string(dos_path) + ": " + std::strerror(err));
}

bool same_file(int fd, const std::string& host) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::stat(host.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

NodeLock::NodeLock() = default;

NodeLock::~NodeLock() {
  if (fd_ >= 0) ::close(fd_);
}

NodeLock::Attempt NodeLock::try_take(std::string_view dos_path, std::string_view line) {
  if (held()) return Attempt::Taken;
  HostPath where = resolve_dos_path(dos_path);
  std::string dir = where.host.substr(0, where.host.rfind('/'));
  for (int round = 0; round < 20; ++round) {
    // Create the file already locked: write and lock a temporary, then link it
    // into place, which fails when the name exists.
    std::string temp = dir + "/.xxx-lock-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) lock_fault(errno, "cannot create the lock file", dos_path);
    std::string content = std::string(line) + "\r\n";
    bool ok = ::fchmod(fd, 0644) == 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
              ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    int err = errno;
    if (ok && ::link(temp.c_str(), where.host.c_str()) == 0) {
      ::unlink(temp.c_str());
      fd_ = fd;
      host_path_ = where.host;
      return Attempt::Taken;
    }
    if (ok) err = errno;
    ::unlink(temp.c_str());
    ::close(fd);
    if (!ok || err != EEXIST) lock_fault(err, "cannot create the lock file", dos_path);

    // The name exists: a holder keeps its flock; a free one was left by a run that is gone.
    int other = ::open(where.host.c_str(), O_RDWR | O_CLOEXEC);
    if (other < 0) {
      if (errno == ENOENT) continue;  // erased meanwhile: try again
      lock_fault(errno, "cannot open the lock file", dos_path);
    }
    if (::flock(other, LOCK_EX | LOCK_NB) != 0) {
      ::close(other);
      return Attempt::HeldByOther;
    }
    if (!same_file(other, where.host)) {  // erased or replaced while we locked it
      ::close(other);
      continue;
    }
    fd_ = other;
    host_path_ = where.host;
    return Attempt::Taken;
  }
  return Attempt::HeldByOther;
}

bool NodeLock::held() const {
  return fd_ >= 0;
}

void NodeLock::release() {
  if (!held()) return;
  if (same_file(fd_, host_path_) && ::unlink(host_path_.c_str()) != 0 && errno != ENOENT) {
    int err = errno;
    ::close(fd_);
    fd_ = -1;
    lock_fault(err, "cannot erase the lock file", host_path_);
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace vk
