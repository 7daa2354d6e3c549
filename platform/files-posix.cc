#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/fault_point.h"
#include "platform/files.h"

namespace vk {

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kBufferSize = 64 * 1024;

// Where the line starting at `text` ends: the first CR, LF or Ctrl-Z at or
// after `from`, or `size`. Searched a short stretch at a time, so a file
// that never uses one of the three is not searched to its end per line.
size_t line_end(const char* text, size_t from, size_t size) {
  constexpr size_t kStretch = 64;
  for (size_t at = from; at < size; at += kStretch) {
    const char* begin = text + at;
    const char* end = begin + std::min(kStretch, size - at);
    const char* stop = end;
    for (char c : {'\n', '\r', kCtrlZ})
      if (auto* hit = static_cast<const char*>(std::memchr(begin, c, stop - begin))) stop = hit;
    if (stop != end) return static_cast<size_t>(stop - text);
  }
  return size;
}

int dos_code(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
      return kAccessDenied;
    case EWOULDBLOCK:
      return kSharingViolation;
    case EROFS:
      return kWriteProtected;
    case ENOSPC:
    case EDQUOT:
      return 39;  // disk full
    default:
      return kGeneralFailure;
  }
}

[[noreturn]] void fail_errno(int err, const std::string& what, std::string_view dos_path) {
  std::string message = what + " " + std::string(dos_path) + ": " + std::strerror(err);
  if (err == EWOULDBLOCK) message = what + " " + std::string(dos_path) + ": in use by another node";
  throw Fault(dos_code(err), message);
}

// Files this process holds an exclusive lock on, by device and inode, so that
// its own copy or delete of such a file is not taken for another node's use.
std::map<std::pair<dev_t, ino_t>, int>& own_locks() {
  static std::map<std::pair<dev_t, ino_t>, int> locks;
  return locks;
}

bool locked_by_us(const struct stat& st) {
  return own_locks().count({st.st_dev, st.st_ino}) > 0;
}

// True when another process holds an exclusive lock on the file at `host`.
bool held_exclusively_elsewhere(const std::string& host) {
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool held = false;
  if (::fstat(fd, &st) == 0 && !locked_by_us(st)) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) held = true;
  }
  ::close(fd);
  return held;
}

// True when `host` names the open file `fd`, whose status lands in `st`.
bool same_file(int fd, const std::string& host, struct stat& st) {
  struct stat named;
  return ::fstat(fd, &st) == 0 && ::stat(host.c_str(), &named) == 0 && st.st_dev == named.st_dev &&
         st.st_ino == named.st_ino;
}

std::string directory_of(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

// Writes all bytes; 0, or 2 for a failed or short write (a full disk).
int write_all(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t w = fault_point_fails(FaultSite::Write) ? (errno = ENOSPC, -1)
                                                    : ::write(fd, data + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return kFileNotFound;
    done += static_cast<size_t>(w);
  }
  return 0;
}

// Syncs the directory, so that a rename in it survives a crash.
int sync_directory(const std::string& dir) {
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return 0;
  int result = ::fsync(dfd) != 0 && errno != EINVAL ? kGeneralFailure : 0;
  ::close(dfd);
  return result;
}

// Puts a new file in place of `host` whole: `fill` writes a temporary in the
// same directory, which gets `times` (when given), is synced, renamed over
// the target, and the directory synced. A reader sees the old file or the
// new one. Returns 0 or a DOS code; the target is untouched on failure.
int install(const std::string& host, const std::function<int(int)>& fill,
            const struct stat* times) {
  std::string dir = directory_of(host);
  std::string base = host.substr(dir == "/" ? 1 : dir.size() + 1);
  std::string temp = (dir == "/" ? "" : dir) + "/." + base + ".vk-XXXXXX";
  int out = ::mkstemp(temp.data());
  if (out < 0) return errno == ENOENT ? kFileNotFound : dos_code(errno);
  int result = 0;
  auto fail = [&](int code) {
    if (result == 0) result = code;
  };
  struct stat old;
  mode_t perms = ::stat(host.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  if (::fchmod(out, perms) != 0) fail(dos_code(errno));
  if (result == 0) fail(fill(out));
  if (result == 0 && times) {
    struct timespec stamps[2] = {times->st_atim, times->st_mtim};
    if (::futimens(out, stamps) != 0) fail(dos_code(errno));
  }
  if (result == 0 && (fault_point_fails(FaultSite::Sync) || ::fsync(out) != 0))
    fail(kGeneralFailure);
  if (::close(out) != 0) fail(kGeneralFailure);
  if (result == 0 && ::rename(temp.c_str(), host.c_str()) != 0) fail(dos_code(errno));
  if (result != 0) {
    ::unlink(temp.c_str());
    return result;
  }
  return sync_directory(dir);
}

// What a copy or a move makes sure of before it touches the destination:
// the source exists and no other node is writing it (it is then held open,
// shared, in `in`), and no other node holds the destination.
struct Placement {
  HostPath src, dst;
  int in = -1;
  struct stat st {};

  Placement() = default;
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;
  ~Placement() {
    if (in >= 0) ::close(in);
  }
};

int prepare_placement(std::string_view source, std::string_view destination, Placement& p) {
  if (source.empty() || destination.empty()) return kFileNotFound;
  try {
    p.src = resolve_dos_path(source);
  } catch (const Fault& f) {
    return f.code();
  }
  if (!p.src.exists) return kFileNotFound;
  try {
    p.dst = resolve_dos_path(destination);
  } catch (const Fault&) {
    return kFileNotFound;
  }
  if (fault_point_fails(FaultSite::Copy)) return fault_point_code();

  p.in = ::open(p.src.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (p.in < 0) return dos_code(errno);
  if (::fstat(p.in, &p.st) != 0 || S_ISDIR(p.st.st_mode)) return kFileNotFound;
  if (!locked_by_us(p.st) && ::flock(p.in, LOCK_SH | LOCK_NB) != 0) return kSharingViolation;
  if (p.dst.exists && held_exclusively_elsewhere(p.dst.host)) return kSharingViolation;
  return 0;
}

}  // namespace

struct File::Impl {
  int fd = -1;
  OpenMode mode;
  std::string dos_path;
  std::string host;
  // Bytes read ahead: [in_pos, in_end) of `in` are unread. The room after
  // them is not cleared beforehand; only what is read lands there.
  std::unique_ptr<char[]> in;
  size_t in_capacity = 0, in_pos = 0, in_end = 0;
  bool eof = false;
  std::string out;  // write buffer
  bool exclusive = false;
  std::pair<dev_t, ino_t> id{};

  ~Impl() {
    if (fd >= 0) {
      try {
        flush();
      } catch (const Fault&) {
        // A destructor runs while a fault unwinds; the first fault is the one reported.
      }
      release();
    }
  }

  void release() {
    if (exclusive) {
      auto& locks = own_locks();
      if (--locks[id] <= 0) locks.erase(id);
      exclusive = false;
    }
    ::close(fd);
    fd = -1;
  }

  void check_open() const {
    if (fd < 0) throw Fault(kGeneralFailure, "file " + dos_path + " used after it was closed");
  }

  void flush() {
    size_t done = 0;
    while (done < out.size()) {
      fault_point(FaultSite::Write);
      ssize_t n = ::write(fd, out.data() + done, out.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        int err = errno;
        out.clear();
        fail_errno(err, "cannot write", dos_path);
      }
      if (n == 0) {
        out.clear();
        fail_errno(ENOSPC, "cannot write", dos_path);
      }
      done += static_cast<size_t>(n);
    }
    out.clear();
  }

  // Makes at least one unread byte available; false at the end of the file.
  bool fill() { return in_pos < in_end || read_more(); }

  // Reads more of the file after the unread bytes, which move to the front
  // of the buffer; false at the end of the file.
  bool read_more() {
    if (eof) return false;
    if (in_pos > 0) std::memmove(in.get(), in.get() + in_pos, in_end - in_pos);
    in_end -= in_pos;
    in_pos = 0;
    if (in_capacity - in_end < kBufferSize / 2) {  // a line longer than the buffer
      size_t capacity = std::max(2 * in_capacity, in_end + kBufferSize);
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
      if (in_end > 0) std::memcpy(bigger.get(), in.get(), in_end);
      in = std::move(bigger);
      in_capacity = capacity;
    }
    for (;;) {
      fault_point(FaultSite::Read);
      ssize_t n = ::read(fd, in.get() + in_end, in_capacity - in_end);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail_errno(errno, "cannot read", dos_path);
      in_end += static_cast<size_t>(n);
      if (n == 0) eof = true;
      return n > 0;
    }
  }
};

File::File(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
File::File(File&&) noexcept = default;
File& File::operator=(File&&) noexcept = default;
File::~File() = default;

File File::open(std::string_view dos_path, OpenMode mode) {
  fault_point(FaultSite::Open);
  HostPath where = resolve_dos_path(dos_path);
  bool reading = mode == OpenMode::ReadExclusive || mode == OpenMode::ReadShared ||
                 mode == OpenMode::ReadPlain;
  if (reading && !where.exists) fail_errno(ENOENT, "cannot open", dos_path);

  int flags = O_CLOEXEC;
  bool truncate = false;
  switch (mode) {
    case OpenMode::WriteExclusive:
    case OpenMode::WriteShared:
    case OpenMode::WritePlain:
      flags |= O_WRONLY | O_CREAT;
      truncate = true;
      break;
    case OpenMode::AppendExclusive:
    case OpenMode::AppendPlain:
      flags |= O_WRONLY | O_CREAT | O_APPEND;
      break;
    case OpenMode::Binary:
    case OpenMode::BinaryPlain:
      flags |= O_RDWR | O_CREAT;
      break;
    default:
      flags |= O_RDONLY;
      break;
  }
  bool exclusive = mode == OpenMode::WriteExclusive || mode == OpenMode::ReadExclusive ||
                   mode == OpenMode::AppendExclusive || mode == OpenMode::Binary;

  // A replacement may give the name a new file between our open and our
  // lock; once locked, make sure the name still denotes the file we hold.
  for (int attempt = 0;; ++attempt) {
    int fd = ::open(where.host.c_str(), flags, 0666);
    if (fd < 0) fail_errno(errno, "cannot open", dos_path);
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      int err = errno;
      ::close(fd);
      fail_errno(err, "cannot open", dos_path);
    }
    struct stat st {};
    bool same = same_file(fd, where.host, st);
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      fail_errno(EACCES, "cannot open", dos_path);
    }
    if (!same && attempt < 10) {
      ::close(fd);
      if (reading && ::access(where.host.c_str(), F_OK) != 0)
        fail_errno(ENOENT, "cannot open", dos_path);
      continue;
    }
    if (truncate && ::ftruncate(fd, 0) != 0) {
      int err = errno;
      ::close(fd);
      fail_errno(err, "cannot empty", dos_path);
    }
    auto impl = std::make_unique<Impl>();
    impl->fd = fd;
    impl->mode = mode;
    impl->dos_path = std::string(dos_path);
    impl->host = where.host;
    if (exclusive) {
      impl->exclusive = true;
      impl->id = {st.st_dev, st.st_ino};
      ++own_locks()[impl->id];
    }
    return File(std::move(impl));
  }
}

bool File::at_end() {
  impl_->check_open();
  if (!impl_->fill()) return true;
  return impl_->in[impl_->in_pos] == kCtrlZ;
}

std::string File::read_line() {
  return std::string(read_line_view());
}

void File::read_line(std::string& line) {
  line.assign(read_line_view());
}

std::string_view File::read_line_view() {
  Impl& f = *impl_;
  if (at_end()) throw Fault(kReadPastEnd, "read past the end of " + f.dos_path);
  size_t scanned = 0;  // bytes of the line known to hold no line end
  for (;;) {
    size_t held = f.in_end - f.in_pos;
    size_t stop = line_end(f.in.get() + f.in_pos, scanned, held);
    // A CR last in the buffer may yet be followed by its LF.
    bool more = stop == held || (f.in[f.in_pos + stop] == '\r' && stop + 1 == held);
    if (more && f.read_more()) {
      scanned = stop;
      continue;
    }
    held = f.in_end - f.in_pos;  // reading more moved the line to the front
    const char* line = f.in.get() + f.in_pos;
    size_t used = stop;
    if (stop < held && line[stop] != kCtrlZ) {  // the Ctrl-Z stays: it ends the text
      ++used;
      if (line[stop] == '\r' && used < held && line[used] == '\n') ++used;
    }
    f.in_pos += used;
    return std::string_view(line, stop);
  }
}

void File::write_line(std::string_view text) {
  write(text);
  write("\r\n");
}

void File::write(std::string_view bytes) {
  impl_->check_open();
  impl_->out.append(bytes);
  if (impl_->out.size() >= kBufferSize) impl_->flush();
}

std::int64_t File::size() {
  impl_->check_open();
  impl_->flush();
  struct stat st;
  if (::fstat(impl_->fd, &st) != 0) fail_errno(errno, "cannot read the size of", impl_->dos_path);
  return st.st_size;
}

std::string File::read_at(std::int64_t offset, size_t n) {
  impl_->check_open();
  impl_->flush();
  std::string bytes(n, '\0');
  size_t got = 0;
  while (got < n) {
    fault_point(FaultSite::Read);
    ssize_t r = ::pread(impl_->fd, bytes.data() + got, n - got, offset + static_cast<off_t>(got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) fail_errno(errno, "cannot read", impl_->dos_path);
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  bytes.resize(got);
  return bytes;
}

void File::flush() {
  impl_->check_open();
  impl_->flush();
}

void File::close() {
  if (!impl_ || impl_->fd < 0) return;
  impl_->flush();
  impl_->release();
}

const std::string& File::host_path() const {
  return impl_->host;
}

bool file_exists(std::string_view dos_path) {
  if (dos_path.empty()) return false;
  try {
    HostPath where = resolve_dos_path(dos_path);
    if (!where.exists) return false;
    int fd = ::open(where.host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    if (ok && !locked_by_us(st) && ::flock(fd, LOCK_SH | LOCK_NB) != 0) ok = false;
    ::close(fd);
    return ok;
  } catch (const Fault&) {
    return false;
  }
}

int copy_file(std::string_view source, std::string_view destination) {
  Placement p;
  if (int code = prepare_placement(source, destination, p); code != 0) return code;
  int in = p.in;
  return install(
      p.dst.host,
      [in](int out) {
        char buf[64 * 1024];
        for (;;) {
          ssize_t n = ::read(in, buf, sizeof buf);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) return static_cast<int>(kFileNotFound);
          if (n == 0) return 0;
          if (int code = write_all(out, buf, static_cast<size_t>(n)); code != 0) return code;
        }
      },
      &p.st);
}

int move_file(std::string_view source, std::string_view destination) {
  Placement p;
  if (int code = prepare_placement(source, destination, p); code != 0) return code;
  struct stat old;
  if (p.dst.exists && ::stat(p.dst.host.c_str(), &old) == 0 &&
      (old.st_mode & 07777) != (p.st.st_mode & 07777) && ::fchmod(p.in, old.st_mode & 07777) != 0)
    return dos_code(errno);
  if (fault_point_fails(FaultSite::Sync) || ::fsync(p.in) != 0) return kGeneralFailure;
  if (::rename(p.src.host.c_str(), p.dst.host.c_str()) != 0) {
    if (errno != EXDEV) return dos_code(errno);
    int code = copy_file(source, destination);
    if (code == 0) ::unlink(p.src.host.c_str());  // a leftover source is only a stray temporary
    return code;
  }
  return sync_directory(directory_of(p.dst.host));
}

void replace_file(std::string_view dos_path, std::string_view bytes) {
  HostPath dst = resolve_dos_path(dos_path);
  if (dst.exists && held_exclusively_elsewhere(dst.host))
    fail_errno(EWOULDBLOCK, "cannot replace", dos_path);
  int code = install(
      dst.host, [bytes](int out) { return write_all(out, bytes.data(), bytes.size()); }, nullptr);
  if (code != 0)
    throw Fault(code, "cannot replace " + std::string(dos_path) + " (DOS error " +
                          std::to_string(code) + "); it keeps its former contents");
}

void delete_file(std::string_view dos_path) {
  fault_point(FaultSite::Delete);
  HostPath where = resolve_dos_path(dos_path);
  if (!where.exists) fail_errno(ENOENT, "cannot erase", dos_path);
  if (held_exclusively_elsewhere(where.host)) fail_errno(EWOULDBLOCK, "cannot erase", dos_path);
  if (::unlink(where.host.c_str()) != 0) fail_errno(errno, "cannot erase", dos_path);
}

}  // namespace vk
