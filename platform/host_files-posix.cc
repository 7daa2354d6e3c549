/*
 * Implements the helpers of host_files.h on POSIX. open_entry opens with O_NOFOLLOW and
 * O_NONBLOCK, looks at a symbolic link only when that open fails with ELOOP, and keeps only
 * regular files; fail_errno and fail_entry turn errno or a refusal into a Fault through dos_code.
 * create_temporary sweeps its directory first, then makes prefixed names with random tags under
 * O_EXCL and locks each with flock. sweep_temporaries erases those whose flock is free, and its
 * static set of directories makes it run once per directory name in each process.
 */
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <set>

#include "platform/fault.h"
#include "platform/fault_point.h"
#include "platform/host_files.h"

namespace vk {

namespace {

// Names a non-regular entry for entry_problem's message; any other kind falls to the last text.
std::string kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode)) return "a character device";
  if (S_ISBLK(mode)) return "a block device";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISLNK(mode)) return "a symbolic link";
  return "not a regular file";
}

// Ten letters and digits from the kernel's random source, so that two runs
// (or a planted entry) never meet on one name.
std::string random_tag() {
  // Each byte picks one of 36 symbols by b % 36: byte 40 gives 40 % 36 = 4, the letter 'e'.
  static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[10];
  size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may return fewer bytes than asked or be cut short by a signal, so the loop gathers
    // all 10.
    ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    // The remaining bytes take turns at the pid's four bytes (shifts 0, 8, 16 and 24 for i % 4 of
    // 0 to 3), mixed with a counter that rises on every call and with the time.
    if (n <= 0) {  // no random source: the process and the clock still differ
      static unsigned counter = 0;
      for (size_t i = got; i < sizeof bytes; ++i)
        bytes[i] = static_cast<unsigned char>((::getpid() >> (i % 4 * 8)) ^ (++counter * 131) ^
                                              ::time(nullptr));
      break;
    }
    got += static_cast<size_t>(n);
  }
  std::string tag;
  for (unsigned char b : bytes) tag += kAlphabet[b % 36];
  return tag;
}

// True only while the name still denotes the very file behind fd (same device and inode). lstat is
// used so that a link now standing at the name does not match.
bool same_entry(int fd, const std::string& host) {
  struct stat a, b;
  return ::fstat(fd, &a) == 0 && ::lstat(host.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Avoids a double slash when the directory is the root.
std::string join(const std::string& dir, std::string_view name) {
  return dir == "/" ? "/" + std::string(name) : dir + "/" + std::string(name);
}

}  // namespace

// EWOULDBLOCK comes from a non-blocking flock; ELOOP, ENXIO and ENODEV come from a link that was
// not followed or a device or FIFO that was met, so all three count as access denied.
int dos_code(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case ELOOP:
    case ENXIO:
    case ENODEV:
      return kAccessDenied;
    case EWOULDBLOCK:
      return kSharingViolation;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
      return kDiskFull;
    case EFBIG:
    case ENOMEM:
      return kTooLarge;
    default:
      return kGeneralFailure;
  }
}

size_t read_some(int fd, char* into, size_t n, std::string_view dos_path) {
  for (;;) {
    // The fault point runs before every attempt, retries after a signal included.
    fault_point(FaultSite::Read);
    const ssize_t got = ::read(fd, into, n);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) fail_errno(errno, "cannot read", dos_path);
    return static_cast<size_t>(got);
  }
}

[[noreturn]] void fail_errno(int err, const std::string& what, std::string_view dos_path) {
  // A held lock gets a message that names another node instead of strerror's text.
  if (err == EWOULDBLOCK) throw Fault(dos_code(err), what, dos_path, "in use by another node");
  throw Fault(dos_code(err), what, dos_path, std::strerror(err));
}

[[noreturn]] void fail_entry(const OpenedEntry& e, const std::string& what,
                             std::string_view dos_path) {
  // Without a refusal the errno decides the code; a refusal is always access denied.
  if (e.refusal == Refusal::None) fail_errno(e.err, what, dos_path);
  throw Fault(kAccessDenied, what, dos_path, entry_problem(e));
}

bool trusted_link_owner(uid_t owner) {
  return owner == ::geteuid() || owner == 0;
}

OpenedEntry open_entry(const std::string& host, int flags, mode_t create_mode) {
  OpenedEntry e;
  flags |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  // The common case, a plain file or a new one, takes one call; a link is
  // looked at only when the open meets one.
  e.fd = ::open(host.c_str(), flags | O_NOFOLLOW, create_mode);
  if (e.fd < 0 && errno == ELOOP) {
    struct stat link;
    // ELOOP can also mean too many links along the path. lstat may change errno, so ELOOP is set
    // again for the report.
    if (::lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      if (!trusted_link_owner(link.st_uid)) {
        e.refusal = Refusal::ForeignLink;
        e.st = link;
        return e;
      }
      // A trusted link is opened again without O_NOFOLLOW, following it.
      e.fd = ::open(host.c_str(), flags, create_mode);
    } else {
      errno = ELOOP;
    }
  }
  if (e.fd < 0) {
    e.err = errno;
    // With O_NONBLOCK, opening a FIFO for writing with no reader gives ENXIO. stat then tells such
    // an entry apart, so it is reported as what it is instead of as an errno.
    if (e.err == ENXIO || e.err == ENODEV) {  // a FIFO without a reader, a device
      struct stat st;
      if (::stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        e.refusal = Refusal::NotRegular;
        e.st = st;
      }
    }
    return e;
  }
  // A successful open can still be a directory or a FIFO opened for reading; it is closed and
  // refused.
  if (::fstat(e.fd, &e.st) != 0 || !S_ISREG(e.st.st_mode)) {
    e.refusal = Refusal::NotRegular;
    ::close(e.fd);
    e.fd = -1;
  }
  return e;
}

std::string entry_problem(const OpenedEntry& e) {
  switch (e.refusal) {
    case Refusal::ForeignLink:
      return "it is a symbolic link owned by another user (uid " + std::to_string(e.st.st_uid) +
             "), which is not followed; remove it or put the file itself there";
    case Refusal::NotRegular:
      return "it is " + kind_of(e.st.st_mode) + ", not a regular file; remove it";
    case Refusal::None:
      break;
  }
  return std::strerror(e.err);
}

int create_temporary(const std::string& dir, std::string_view label, std::string& host) {
  sweep_temporaries(dir);
  mode_t mask = ::umask(0);
  ::umask(mask);
  // Up to 100 names are tried. A name already taken gives another try, and any other error returns
  // -1 with open's errno.
  for (int attempt = 0; attempt < 100; ++attempt) {
    host = join(dir, std::string(kTemporaryPrefix) + std::string(label) + "." + random_tag());
    int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // A sweep that met the name before this lock may have erased it: then
    // the file is nobody's, and a new name is taken.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !same_entry(fd, host)) {
      ::close(fd);
      continue;
    }
    return fd;
  }
  // After 100 failed tries the caller sees EEXIST.
  errno = EEXIST;
  return -1;
}

void sweep_temporaries(const std::string& dir) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard<std::mutex> hold(mutex);
    // The insert happens under the mutex, so of two threads only one sweeps a directory. The same
    // directory spelled another way is swept again.
    if (!swept.insert(dir).second) return;
  }
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* entry = ::readdir(d)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(kTemporaryPrefix)) continue;
    std::string host = join(dir, name);
    // O_NOFOLLOW and O_NONBLOCK: a planted link is not followed, and a planted FIFO does not hang
    // the sweep.
    int fd = ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // A free flock means the run that made it is gone; a held one is a live run's.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        same_entry(fd, host))
      ::unlink(host.c_str());
    ::close(fd);
  }
  ::closedir(d);
}

// "/a/b" gives "/a", "/a" gives "/", and a bare "x" gives ".".
std::string host_directory(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

}  // namespace vk
