#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/fault_point.h"
#include "platform/files.h"
#include "platform/host_files.h"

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
  OpenedEntry e = open_entry(host, O_RDONLY);
  if (e.fd < 0) return false;
  bool held = false;
  if (!locked_by_us(e.st) && ::flock(e.fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK)
    held = true;
  ::close(e.fd);
  return held;
}

// True when `host` names the open file `fd`, whose status lands in `st`.
bool same_file(int fd, const std::string& host, struct stat& st) {
  struct stat named;
  return ::fstat(fd, &st) == 0 && ::stat(host.c_str(), &named) == 0 && st.st_dev == named.st_dev &&
         st.st_ino == named.st_ino;
}

// One write of all `size` bytes, through the fault point (which may write
// part of them and then fail, as a disk filling up does). Returns 0, or
// errno of the failed or short write.
int write_once(int fd, const char* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    ssize_t w;
    if (fault_point_fails(FaultSite::Write)) {
      int err = errno;
      if (fault_point_short_write() && size - done > 1)
        (void)!::write(fd, data + done, (size - done) / 2);
      errno = err;
      w = -1;
    } else {
      w = ::write(fd, data + done, size - done);
    }
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return errno;
    if (w == 0) return ENOSPC;
    done += static_cast<size_t>(w);
  }
  return 0;
}

// Syncs the directory, so that a rename in it survives a crash.
int sync_directory(const std::string& dir) {
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return 0;
  int result = ::fsync(dfd) != 0 && errno != EINVAL ? errno : 0;
  ::close(dfd);
  return result;
}

// The outcome of putting a file in place: the DOS code (0 for success) and
// what the host said.
struct Placed {
  int code = 0;
  std::string reason;
  static Placed of(int code, int err) { return {code, std::strerror(err)}; }
  static Placed failed(int err) { return of(dos_code(err), err); }
};

// Where a new version of `host` goes: the entry itself, or, for a symbolic
// link of the program's own user, its target. Another user's link, or an
// entry that is no regular file, is refused.
Placed placement_target(const std::string& host, std::string& target) {
  target = host;
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return {};
  if (S_ISLNK(st.st_mode)) {
    OpenedEntry refused;
    refused.st = st;
    if (!trusted_link_owner(st.st_uid)) {
      refused.refusal = Refusal::ForeignLink;
      return {kAccessDenied, entry_problem(refused)};
    }
    char* real = ::realpath(host.c_str(), nullptr);
    if (!real) {  // a link to a file not made yet: it is made beside the link's target
      char buf[4096];
      ssize_t n = ::readlink(host.c_str(), buf, sizeof buf - 1);
      if (n <= 0) return Placed::failed(errno);
      std::string to(buf, static_cast<size_t>(n));
      target = to[0] == '/' ? to : host_directory(host) + "/" + to;
      return {};
    }
    target = real;
    std::free(real);
    if (::stat(target.c_str(), &st) != 0) return {};
  }
  if (!S_ISREG(st.st_mode)) {
    OpenedEntry refused;
    refused.refusal = Refusal::NotRegular;
    refused.st = st;
    return {kAccessDenied, entry_problem(refused)};
  }
  return {};
}

// Puts the finished temporary `temp` (open on `fd`) in place of `host`:
// it gets the old file's permissions (or keeps those a new file gets) and
// `times` when given, is synced, renamed over the target and the directory
// synced. A reader sees the old file or the new one. The temporary is
// erased on failure; the target is then untouched.
Placed install_temporary(int fd, const std::string& temp, const std::string& host,
                         const struct stat* times) {
  Placed result;
  auto fail = [&](Placed p) {
    if (result.code == 0) result = std::move(p);
  };
  struct stat old;
  if (::stat(host.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::fchmod(fd, old.st_mode & 07777) != 0)
    fail(Placed::failed(errno));
  if (result.code == 0 && times) {
    struct timespec stamps[2] = {times->st_atim, times->st_mtim};
    if (::futimens(fd, stamps) != 0) fail(Placed::failed(errno));
  }
  if (result.code == 0 && (fault_point_fails(FaultSite::Sync) || ::fsync(fd) != 0))
    fail(Placed::of(kGeneralFailure, errno));
  if (result.code == 0 && ::rename(temp.c_str(), host.c_str()) != 0) fail(Placed::failed(errno));
  if (result.code != 0) {
    ::unlink(temp.c_str());
    return result;
  }
  if (int err = sync_directory(host_directory(host)); err != 0)
    return Placed::of(kGeneralFailure, err);
  return {};
}

// Puts a new file in place of `host` whole: `fill` writes a new temporary
// beside it (returning 0 or errno), then install_temporary() does the rest.
Placed install(const std::string& host, const std::function<int(int)>& fill,
               const struct stat* times) {
  std::string target;
  if (Placed refused = placement_target(host, target); refused.code != 0) return refused;
  std::string temp;
  int out = create_temporary(host_directory(target), "new", temp);
  if (out < 0) return Placed::failed(errno);
  Placed result;
  if (int err = fill(out); err != 0)
    result = err == ENOSPC || err == EDQUOT ? Placed::of(kFileNotFound, err) : Placed::failed(err);
  if (result.code == 0)
    result = install_temporary(out, temp, target, times);
  else
    ::unlink(temp.c_str());
  ::close(out);
  return result;
}

// What a copy or a move makes sure of before it touches the destination:
// the source exists and no other node is writing it (it is then held open,
// shared, in `in`), and no other node holds the destination.
struct Placement {
  HostPath src, dst;
  std::string target;  // where the destination's new version goes
  int in = -1;
  struct stat st {};

  Placement() = default;
  Placement(const Placement&) = delete;
  Placement& operator=(const Placement&) = delete;
  ~Placement() {
    if (in >= 0) ::close(in);
  }
};

Placed prepare_placement(std::string_view source, std::string_view destination, Placement& p) {
  if (source.empty() || destination.empty()) return {kFileNotFound, "no file name"};
  try {
    p.src = resolve_dos_path(source);
  } catch (const Fault& f) {
    return {f.code(), f.what()};
  }
  if (!p.src.exists) return Placed::of(kFileNotFound, ENOENT);
  try {
    p.dst = resolve_dos_path(destination);
  } catch (const Fault& f) {
    return {kFileNotFound, f.what()};
  }
  if (fault_point_fails(FaultSite::Copy)) return Placed::of(fault_point_code(), errno);

  OpenedEntry e = open_entry(p.src.host, O_RDONLY);
  if (e.fd < 0)
    return e.refusal == Refusal::None ? Placed::failed(e.err)
                                      : Placed{kAccessDenied, entry_problem(e)};
  p.in = e.fd;
  p.st = e.st;
  if (!locked_by_us(p.st) && ::flock(p.in, LOCK_SH | LOCK_NB) != 0)
    return {kSharingViolation, "in use by another node"};
  if (Placed refused = placement_target(p.dst.host, p.target); refused.code != 0) return refused;
  if (p.dst.exists && held_exclusively_elsewhere(p.target))
    return {kSharingViolation, "in use by another node"};
  return {};
}

Placed copy_placed(std::string_view source, std::string_view destination) {
  Placement p;
  if (Placed prepared = prepare_placement(source, destination, p); prepared.code != 0)
    return prepared;
  int in = p.in;
  return install(
      p.target,
      [in](int out) {
        char buf[64 * 1024];
        for (;;) {
          ssize_t n = ::read(in, buf, sizeof buf);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) return errno;
          if (n == 0) return 0;
          if (int err = write_once(out, buf, static_cast<size_t>(n)); err != 0) return err;
        }
      },
      &p.st);
}

Placed move_placed(std::string_view source, std::string_view destination) {
  Placement p;
  if (Placed prepared = prepare_placement(source, destination, p); prepared.code != 0)
    return prepared;
  struct stat old;
  if (p.dst.exists && ::stat(p.target.c_str(), &old) == 0 &&
      (old.st_mode & 07777) != (p.st.st_mode & 07777) && ::fchmod(p.in, old.st_mode & 07777) != 0)
    return Placed::failed(errno);
  if (fault_point_fails(FaultSite::Sync) || ::fsync(p.in) != 0)
    return Placed::of(kGeneralFailure, errno);
  if (::rename(p.src.host.c_str(), p.target.c_str()) != 0) {
    if (errno != EXDEV) return Placed::failed(errno);
    Placed copied = copy_placed(source, destination);
    if (copied.code == 0)
      ::unlink(p.src.host.c_str());  // a leftover source is only a stray temporary
    return copied;
  }
  if (int err = sync_directory(host_directory(p.target)); err != 0)
    return Placed::of(kGeneralFailure, err);
  return {};
}

// The last component of a host path.
std::string host_name(const std::string& host) {
  size_t slash = host.rfind('/');
  return slash == std::string::npos ? host : host.substr(slash + 1);
}

// The DOS path of a file named `name` in the directory of the DOS path `beside`.
std::string dos_sibling(std::string_view beside, std::string_view name) {
  size_t sep = beside.find_last_of("\\/");
  if (sep != std::string_view::npos)
    return std::string(beside.substr(0, sep + 1)) + std::string(name);
  if (beside.size() >= 2 && beside[1] == ':')
    return std::string(beside.substr(0, 2)) + std::string(name);
  return std::string(name);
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
  bool append = false;
  bool exclusive = false;
  std::pair<dev_t, ino_t> id{};

  ~Impl() {
    // Nothing is written here: a write that could fail belongs to close(),
    // where its fault is reported. An append not closed is not made at all.
    if (fd >= 0) release();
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
    if (out.empty()) return;
    fault_point(FaultSite::Write);
    // An append goes out in one write; when that fails, the file is cut back
    // to its length before it, so no reader ever meets part of a record.
    off_t before = 0;
    struct stat st;
    if (append && ::fstat(fd, &st) == 0) before = st.st_size;
    int err = write_once(fd, out.data(), out.size());
    out.clear();
    if (err == 0) return;
    if (append) (void)!::ftruncate(fd, before);
    fail_errno(err, "cannot write", dos_path);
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
      if (in_end > kMaxLineBytes)
        throw Fault(kTooLarge, "cannot read", dos_path,
                    "a line is longer than " + std::to_string(kMaxLineBytes) +
                        " bytes; the file is damaged or is not what its name says");
      size_t capacity = std::max(2 * in_capacity, in_end + kBufferSize);
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity);
      if (in_end > 0) std::memcpy(bigger.get(), in.get(), in_end);
      in = std::move(bigger);
      in_capacity = capacity;
    }
    const size_t n = read_some(fd, in.get() + in_end, in_capacity - in_end, dos_path);
    in_end += n;
    if (n == 0) eof = true;
    return n > 0;
  }
};

File::File() = default;
File::File(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
File::File(File&&) noexcept = default;
File& File::operator=(File&&) noexcept = default;
File::~File() = default;

File File::open(std::string_view dos_path, OpenMode mode, std::int64_t max_bytes) {
  fault_point(FaultSite::Open);
  HostPath where = resolve_dos_path(dos_path);
  bool reading = mode == OpenMode::ReadExclusive || mode == OpenMode::ReadShared ||
                 mode == OpenMode::ReadPlain;
  if (reading && !where.exists) fail_errno(ENOENT, "cannot open", dos_path);

  int flags = 0;
  bool truncate = false, append = false;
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
      append = true;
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
    OpenedEntry e = open_entry(where.host, flags);
    if (e.fd < 0) fail_entry(e, "cannot open", dos_path);
    int fd = e.fd;
    if (::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
      int err = errno;
      ::close(fd);
      fail_errno(err, "cannot open", dos_path);
    }
    struct stat st {};
    bool same = same_file(fd, where.host, st);
    if (!same && attempt < 10) {
      ::close(fd);
      if (reading && ::access(where.host.c_str(), F_OK) != 0)
        fail_errno(ENOENT, "cannot open", dos_path);
      continue;
    }
    if (max_bytes >= 0 && st.st_size > max_bytes) {
      ::close(fd);
      throw Fault(kTooLarge, "cannot open", dos_path,
                  "it holds " + std::to_string(st.st_size) + " bytes, more than the " +
                      std::to_string(max_bytes) + " such a file can hold");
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
    impl->append = append;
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
  if (!impl_->append && impl_->out.size() >= kBufferSize) impl_->flush();
}

std::int64_t File::size() {
  impl_->check_open();
  if (!impl_->append) impl_->flush();
  struct stat st;
  if (::fstat(impl_->fd, &st) != 0) fail_errno(errno, "cannot read the size of", impl_->dos_path);
  return st.st_size;
}

std::string File::read_at(std::int64_t offset, size_t n) {
  impl_->check_open();
  if (!impl_->append) impl_->flush();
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

std::string File::read_all() {
  std::int64_t n = size();
  return read_at(0, static_cast<size_t>(std::max<std::int64_t>(n, 0)));
}

void File::drop_partial_record(size_t record_bytes, std::string_view record_end) {
  impl_->check_open();
  struct stat st;
  if (record_bytes == 0 || ::fstat(impl_->fd, &st) != 0) return;
  off_t partial = st.st_size % static_cast<off_t>(record_bytes);
  if (partial == 0) return;
  std::string last(record_end.size(), '\0');
  ssize_t got =
      ::pread(impl_->fd, last.data(), last.size(), st.st_size - static_cast<off_t>(last.size()));
  if (got == static_cast<ssize_t>(last.size()) && last == record_end) return;  // cut elsewhere
  if (::ftruncate(impl_->fd, st.st_size - partial) != 0)
    fail_errno(errno, "cannot cut a partial record from", impl_->dos_path);
}

void File::flush() {
  impl_->check_open();
  if (!impl_->append) impl_->flush();
}

void File::close() {
  if (!impl_ || impl_->fd < 0) return;
  try {
    impl_->flush();
  } catch (const Fault&) {
    impl_->release();
    throw;
  }
  impl_->release();
}

const std::string& File::host_path() const {
  return impl_->host;
}

Replacement::Replacement(std::string_view destination) : destination_(destination) {
  if (destination.empty()) throw Fault(kFileNotFound, "cannot replace a file: no file name is set");
  fault_point(FaultSite::Open);
  HostPath dst = resolve_dos_path(destination);
  std::string target;
  if (Placed refused = placement_target(dst.host, target); refused.code != 0)
    throw Fault(refused.code, "cannot replace", destination, refused.reason);
  int fd = create_temporary(host_directory(target), dos_form(host_name(target)), host_);
  if (fd < 0) fail_errno(errno, "cannot make a temporary file to replace", destination);
  path_ = target == dst.host ? dos_sibling(destination, host_name(host_)) : host_;
  struct stat st;
  ::fstat(fd, &st);
  auto impl = std::make_unique<File::Impl>();
  impl->fd = fd;
  impl->mode = OpenMode::WriteExclusive;
  impl->dos_path = path_;
  impl->host = host_;
  impl->exclusive = true;
  impl->id = {st.st_dev, st.st_ino};
  ++own_locks()[impl->id];
  file_ = File(std::move(impl));
}

Replacement::Replacement(Replacement&& other) noexcept
    : destination_(std::move(other.destination_)),
      path_(std::move(other.path_)),
      host_(std::exchange(other.host_, std::string())),
      file_(std::move(other.file_)) {}

Replacement::~Replacement() {
  if (!host_.empty()) ::unlink(host_.c_str());  // never committed: the temporary goes
}

int Replacement::try_commit(PlaceFile place) {
  file_.flush();
  int code = place(path_, destination_);
  file_.close();
  if (code != 0) ::unlink(host_.c_str());
  host_.clear();
  return code;
}

void Replacement::commit(PlaceFile place) {
  file_.flush();
  if (place == move_file) {
    Placed moved = move_placed(path_, destination_);
    file_.close();
    if (moved.code != 0) {
      ::unlink(host_.c_str());
      host_.clear();
      throw Fault(moved.code, "cannot replace", destination_,
                  moved.reason + "; it keeps its former contents");
    }
    host_.clear();
    return;
  }
  if (int code = try_commit(place); code != 0)
    throw Fault(code, "cannot replace", destination_,
                "DOS error " + std::to_string(code) + "; it keeps its former contents");
}

bool file_exists(std::string_view dos_path) {
  if (dos_path.empty()) return false;
  try {
    HostPath where = resolve_dos_path(dos_path);
    if (!where.exists) return false;
    OpenedEntry e = open_entry(where.host, O_RDONLY);
    if (e.fd < 0) return false;
    bool ok = locked_by_us(e.st) || ::flock(e.fd, LOCK_SH | LOCK_NB) == 0;
    ::close(e.fd);
    return ok;
  } catch (const Fault&) {
    return false;
  }
}

bool entry_exists(std::string_view dos_path) {
  if (dos_path.empty()) return false;
  try {
    return resolve_dos_path(dos_path).exists;
  } catch (const Fault&) {
    return false;
  }
}

bool entry_exists_by_full_name(std::string_view dos_path) {
  if (dos_path.empty()) return false;
  try {
    HostPath where = resolve_dos_path(dos_path);
    if (!where.exists) return false;
    DosPathParts parts = split_dos_path(dos_path);
    if (parts.components.empty()) return false;
    std::string wanted = parts.components.back(), found = host_name(where.host);
    return wanted.size() == found.size() &&
           std::equal(wanted.begin(), wanted.end(), found.begin(), [](char a, char b) {
             return std::toupper(static_cast<unsigned char>(a)) ==
                    std::toupper(static_cast<unsigned char>(b));
           });
  } catch (const Fault&) {
    return false;
  }
}

std::string read_host_file(std::string_view host_path, std::int64_t max_bytes) {
  fault_point(FaultSite::Open);
  const std::string path(host_path);
  OpenedEntry e = open_entry(path, O_RDONLY);
  if (e.fd < 0) fail_entry(e, "cannot open", host_path);
  struct stat st {};
  if (::fstat(e.fd, &st) != 0) {
    int err = errno;
    ::close(e.fd);
    fail_errno(err, "cannot open", host_path);
  }
  if (st.st_size > max_bytes) {
    ::close(e.fd);
    throw Fault(kTooLarge, "cannot open", host_path,
                "it holds " + std::to_string(st.st_size) + " bytes, more than the " +
                    std::to_string(max_bytes) + " such a file can hold");
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    fault_point(FaultSite::Read);
    ssize_t n = ::read(e.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int err = errno;
      ::close(e.fd);
      fail_errno(err, "cannot read", host_path);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (static_cast<std::int64_t>(bytes.size()) > max_bytes) {
      ::close(e.fd);
      throw Fault(kTooLarge, "cannot read", host_path,
                  "it grew past " + std::to_string(max_bytes) + " bytes");
    }
  }
  ::close(e.fd);
  return bytes;
}

int copy_file(std::string_view source, std::string_view destination) {
  return copy_placed(source, destination).code;
}

int move_file(std::string_view source, std::string_view destination) {
  return move_placed(source, destination).code;
}

namespace {

// Replaces the file at the host path `host` (named `name` in messages)
// with `bytes`, whole.
void replace_at(const std::string& host, bool exists, std::string_view name,
                std::string_view bytes) {
  std::string target;
  if (Placed refused = placement_target(host, target); refused.code != 0)
    throw Fault(refused.code, "cannot replace", name, refused.reason);
  if (exists && held_exclusively_elsewhere(target)) fail_errno(EWOULDBLOCK, "cannot replace", name);
  Placed placed = install(
      target, [bytes](int out) { return write_once(out, bytes.data(), bytes.size()); }, nullptr);
  if (placed.code != 0)
    throw Fault(placed.code, exists ? "cannot replace" : "cannot write", name,
                placed.reason + (exists ? "; it keeps its former contents" : ""));
}

}  // namespace

void replace_file(std::string_view dos_path, std::string_view bytes) {
  HostPath dst = resolve_dos_path(dos_path);
  replace_at(dst.host, dst.exists, dos_path, bytes);
}

void replace_host_file(std::string_view host_path, std::string_view bytes) {
  if (host_path.empty()) throw Fault(kFileNotFound, "cannot write a file: no file name is given");
  const std::string host(host_path);
  struct stat st;
  replace_at(host, ::lstat(host.c_str(), &st) == 0, host_path, bytes);
}

void write_standard_output(std::string_view bytes) {
  if (int err = write_once(STDOUT_FILENO, bytes.data(), bytes.size()); err != 0)
    fail_errno(err, "cannot write", "the standard output");
}

void delete_file(std::string_view dos_path) {
  fault_point(FaultSite::Delete);
  HostPath where = resolve_dos_path(dos_path);
  if (!where.exists) fail_errno(ENOENT, "cannot erase", dos_path);
  if (held_exclusively_elsewhere(where.host)) fail_errno(EWOULDBLOCK, "cannot erase", dos_path);
  if (::unlink(where.host.c_str()) != 0) fail_errno(errno, "cannot erase", dos_path);
}

}  // namespace vk
