#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

// The line file: the count of tickets handed out, as 20 digits at its start;
// ticket n is the byte at kFirstTicket + n.
constexpr size_t kCountBytes = 20;
constexpr off_t kFirstTicket = 4096;
// Byte 0 guards the count while a run takes a ticket.
constexpr off_t kCountGuard = 0;

bool record_lock(int fd, short type, off_t start, off_t length) {
  struct flock l {};
  l.l_type = type;
  l.l_whence = SEEK_SET;
  l.l_start = start;
  l.l_len = length;
  return ::fcntl(fd, F_OFD_SETLK, &l) == 0;
}

// Holders keep the guard for a few system calls; a run that finds it taken
// tries again a millisecond later, for a second at most.
bool take_guard(int fd) {
  for (int i = 0; i < 1000; ++i) {
    if (record_lock(fd, F_WRLCK, kCountGuard, 1)) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
    struct timespec ms = {0, 1000000};
    ::nanosleep(&ms, nullptr);
  }
  return false;
}

long long read_count(int fd) {
  char digits[kCountBytes + 1] = {};
  ssize_t n = ::pread(fd, digits, kCountBytes, 0);
  if (n <= 0) return 0;
  long long count = 0;
  for (ssize_t i = 0; i < n && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    if (count > (1LL << 50)) return 0;  // nonsense: start the count again
    count = count * 10 + (digits[i] - '0');
  }
  return count;
}

void write_count(int fd, long long count) {
  char digits[kCountBytes + 3];
  std::snprintf(digits, sizeof digits, "%020lld\r\n", count);
  [[maybe_unused]] ssize_t n = ::pwrite(fd, digits, kCountBytes + 2, 0);
}

}  // namespace

NodeLock::NodeLock() = default;

NodeLock::~NodeLock() {
  if (fd_ >= 0) ::close(fd_);
  leave_line();
  if (inotify_fd_ >= 0) ::close(inotify_fd_);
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

bool NodeLock::anyone_in_line(std::string_view queue_dos_path) const {
  try {
    HostPath where = resolve_dos_path(queue_dos_path);
    if (!where.exists) return false;
    OpenedEntry e = open_entry(where.host, O_RDONLY);
    if (e.fd < 0) return false;
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = kFirstTicket;
    l.l_len = 0;  // every ticket
    bool someone = ::fcntl(e.fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK;
    ::close(e.fd);
    return someone;
  } catch (const Fault&) {
    return false;
  }
}

void NodeLock::join_line(std::string_view queue_dos_path) {
  if (queue_fd_ >= 0) return;
  try {
    HostPath where = resolve_dos_path(queue_dos_path);
    OpenedEntry e = open_entry(where.host, O_RDWR | O_CREAT, 0666);
    if (e.fd < 0) return;
    if (!take_guard(e.fd)) {
      ::close(e.fd);
      return;
    }
    // A ticket some run still holds (the count was lost or started again)
    // is passed over.
    long long ticket = read_count(e.fd);
    int tries = 0;
    while (!record_lock(e.fd, F_WRLCK, kFirstTicket + ticket, 1) && ++tries < 1000) ++ticket;
    if (tries < 1000) {
      write_count(e.fd, ticket + 1);
      ticket_ = ticket;
    }
    record_lock(e.fd, F_UNLCK, kCountGuard, 1);
    if (ticket_ < 0) {
      ::close(e.fd);
      return;
    }
    queue_fd_ = e.fd;
  } catch (const Fault&) {
    // No place in the line: the run still waits, only without its turn kept.
  }
}

bool NodeLock::first_in_line() const {
  if (queue_fd_ < 0 || ticket_ <= 0) return true;
  struct flock l {};
  l.l_type = F_WRLCK;
  l.l_whence = SEEK_SET;
  l.l_start = kFirstTicket;
  l.l_len = ticket_;
  if (::fcntl(queue_fd_, F_OFD_GETLK, &l) != 0) return true;
  return l.l_type == F_UNLCK;
}

void NodeLock::leave_line() {
  if (queue_fd_ < 0) return;
  ::close(queue_fd_);  // the ticket's lock goes with the open file
  queue_fd_ = -1;
  ticket_ = -1;
}

void NodeLock::watch(std::string_view dos_path) {
  lock_absent_ = false;
  watch_ = -1;
  if (inotify_fd_ < 0) inotify_fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_fd_ < 0) return;
  std::string host;
  try {
    host = resolve_dos_path(dos_path).host;
  } catch (const Fault&) {
    return;
  }
  // Erasing the file changes its link count (IN_ATTRIB); a holder that ends
  // without erasing it closes the file it wrote (IN_CLOSE_WRITE). A watch
  // is never removed by hand (that would queue an event of its own): the
  // watch on an erased file goes with the file, and watching the same file
  // again only renews it.
  watch_ = ::inotify_add_watch(
      inotify_fd_, host.c_str(),
      IN_ATTRIB | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW);
  if (watch_ < 0 && errno == ENOENT) lock_absent_ = true;
}

void NodeLock::wait_for_change(Clock& clock, double seconds) {
  // The poll is the fallback for what inotify does not see: a directory on
  // a network share, a waiter ahead that died while the lock was free, a
  // lock file between one holder's release and the next holder's take.
  const double slice = watch_ >= 0 ? 0.25 : lock_absent_ ? 0.01 : 0.1;
  seconds = std::min(seconds, slice);
  if (watch_ >= 0 && clock.sleep_until_readable(inotify_fd_, seconds)) {
    char events[4096];
    while (::read(inotify_fd_, events, sizeof events) > 0) {
    }
  } else if (watch_ < 0) {
    clock.sleep(seconds);
  }
}

}  // namespace vk
