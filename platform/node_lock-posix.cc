#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/host_files.h"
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
  return ::fstat(fd, &a) == 0 && ::lstat(host.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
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
  std::string dir = host_directory(where.host);
  const std::string content = std::string(line) + "\r\n";
  for (int round = 0; round < 20; ++round) {
    // Create the file already locked: write and lock a temporary, then put
    // it in place; link() fails when the name exists.
    std::string temp;
    int fd = create_temporary(dir, "xxx-lock", temp);
    if (fd < 0) lock_fault(errno, "cannot create the lock file", dos_path);
    bool written = ::fchmod(fd, 0644) == 0 && ::write(fd, content.data(), content.size()) ==
                                                  static_cast<ssize_t>(content.size());
    int err = errno;
    if (written && ::link(temp.c_str(), where.host.c_str()) == 0) {
      ::unlink(temp.c_str());
      fd_ = fd;
      host_path_ = where.host;
      return Attempt::Taken;
    }
    if (written) err = errno;
    if (!written || err != EEXIST) {
      ::unlink(temp.c_str());
      ::close(fd);
      if (err == ENOENT) continue;  // the temporary was swept away before it was locked
      lock_fault(err, "cannot create the lock file", dos_path);
    }

    // The name exists: a holder keeps its flock; a free one was left by a
    // run that is gone. Reading is enough to lock it, so a file left by
    // another user (a killed root run) is taken over too: our own locked
    // file is renamed over it.
    OpenedEntry other = open_entry(where.host, O_RDONLY);
    if (other.fd < 0) {
      ::unlink(temp.c_str());
      ::close(fd);
      if (other.refusal == Refusal::None && other.err == ENOENT) continue;  // erased meanwhile
      if (other.refusal != Refusal::None)
        throw Fault(kAccessDenied, "cannot take the lock file", dos_path, entry_problem(other));
      lock_fault(other.err, "cannot open the lock file", dos_path);
    }
    if (::flock(other.fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(other.fd);
      ::unlink(temp.c_str());
      ::close(fd);
      return Attempt::HeldByOther;
    }
    bool same = same_file(other.fd, where.host);  // not erased or replaced while we locked it
    bool renamed = same && ::rename(temp.c_str(), where.host.c_str()) == 0;
    err = errno;
    ::close(other.fd);
    if (!renamed) {
      ::unlink(temp.c_str());
      ::close(fd);
      if (!same) continue;
      lock_fault(err, "cannot take over the lock file", dos_path);
    }
    fd_ = fd;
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
