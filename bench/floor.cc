// The floor a run of vk-menu is measured against: only the file I/O the run
// cannot do without, replayed from a plan, with no logic of the board.
//
//   vk-floor [--no-sync] PLAN
//
// Runs in the board's root; paths in the plan are relative to it. bench/run
// writes the plan from what a real run read and wrote. Each step is a line
// "op path [numbers] length", followed by `length` bytes of payload and a
// line end:
//   read PATH 0                  open, read the whole file, close
//   read-tail PATH N 0           open, read its last N bytes, close
//   lock PATH L                  create PATH exclusively, lock it, write the
//                                payload; held until unlock
//   unlock PATH 0                erase PATH and let go of it
//   write PATH L                 create or empty PATH and write the payload
//   append PATH L                append the payload
//   replace PATH L               durable replacement of PATH by the payload:
//                                write a temporary beside it, fsync, rename,
//                                fsync the directory
//   splice PATH OFFSET CUT L     read PATH whole, replace CUT bytes at OFFSET
//                                by the payload, durable replacement
//   unlink PATH 0                erase PATH
// --no-sync leaves out the two fsyncs of every replacement.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

bool sync_replacements = true;
int lock_fd = -1;

[[noreturn]] void die(const std::string& what, const std::string& path) {
  std::fprintf(stderr, "vk-floor: %s %s: %s\n", what.c_str(), path.c_str(), std::strerror(errno));
  std::exit(1);
}

std::string read_whole(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) die("cannot open", path);
  struct stat st;
  if (::fstat(fd, &st) != 0) die("cannot stat", path);
  std::string bytes(static_cast<size_t>(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  ::close(fd);
  return bytes;
}

void write_all(int fd, const std::string& bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) die("cannot write", path);
    done += static_cast<size_t>(n);
  }
}

void write_file(const std::string& path, const std::string& bytes, int flags) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
  if (fd < 0) die("cannot open", path);
  write_all(fd, bytes, path);
  ::close(fd);
}

void replace(const std::string& path, const std::string& bytes) {
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  std::string temp = path + ".floor";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) die("cannot create", temp);
  write_all(fd, bytes, temp);
  if (sync_replacements && ::fsync(fd) != 0) die("cannot fsync", temp);
  ::close(fd);
  if (::rename(temp.c_str(), path.c_str()) != 0) die("cannot rename", temp);
  if (sync_replacements) {
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0 || ::fsync(dfd) != 0) die("cannot fsync", dir);
    ::close(dfd);
  }
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--no-sync") == 0) {
    sync_replacements = false;
    ++arg;
  }
  if (arg + 1 != argc) {
    std::fprintf(stderr, "usage: vk-floor [--no-sync] PLAN\n");
    return 2;
  }
  const std::string plan = read_whole(argv[arg]);
  size_t at = 0;
  while (at < plan.size()) {
    size_t end = plan.find('\n', at);
    if (end == std::string::npos) break;
    std::istringstream words(plan.substr(at, end - at));
    std::string op, path;
    words >> op >> path;
    long long a = 0, b = 0, length = 0;
    if (op == "read-tail") words >> a;
    if (op == "splice") words >> a >> b;
    words >> length;
    const std::string payload = plan.substr(end + 1, static_cast<size_t>(length));
    at = end + 1 + static_cast<size_t>(length) + 1;

    if (op == "read") {
      read_whole(path);
    } else if (op == "read-tail") {
      int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) die("cannot open", path);
      struct stat st;
      if (::fstat(fd, &st) != 0) die("cannot stat", path);
      off_t from = st.st_size > a ? st.st_size - a : 0;
      std::string tail(static_cast<size_t>(st.st_size - from), '\0');
      if (::pread(fd, tail.data(), tail.size(), from) < 0) die("cannot read", path);
      ::close(fd);
    } else if (op == "lock") {
      lock_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (lock_fd < 0 || ::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) die("cannot lock", path);
      write_all(lock_fd, payload, path);
    } else if (op == "unlock") {
      if (::unlink(path.c_str()) != 0) die("cannot erase", path);
      ::close(lock_fd);
    } else if (op == "write") {
      write_file(path, payload, O_TRUNC);
    } else if (op == "append") {
      write_file(path, payload, O_APPEND);
    } else if (op == "replace") {
      replace(path, payload);
    } else if (op == "splice") {
      std::string bytes = read_whole(path);
      bytes.replace(static_cast<size_t>(a), static_cast<size_t>(b), payload);
      replace(path, bytes);
    } else if (op == "unlink") {
      if (::unlink(path.c_str()) != 0) die("cannot erase", path);
    } else {
      std::fprintf(stderr, "vk-floor: unknown step %s\n", op.c_str());
      return 2;
    }
  }
  return 0;
}
