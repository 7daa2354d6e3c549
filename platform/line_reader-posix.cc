#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/fault_point.h"
#include "platform/host_files.h"
#include "platform/line_reader.h"

namespace vk {

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kChunk = 128 * 1024;

int dos_code_of(int err) {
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
    default:
      return kGeneralFailure;
  }
}

[[noreturn]] void fail_open(const OpenedEntry& e, std::string_view dos_path) {
  if (e.refusal != Refusal::None)
    throw Fault(kAccessDenied, "cannot open", dos_path, entry_problem(e));
  throw Fault(dos_code_of(e.err), "cannot open", dos_path, std::strerror(e.err));
}

}  // namespace

struct LineReader::Impl {
  int fd = -1;
  std::string dos_path;
  Options options;
  // Bytes read ahead: [pos, end) of `buffer` are unread.
  std::unique_ptr<char[]> buffer;
  size_t capacity = 0, pos = 0, end = 0;
  bool eof = false;
  bool finished = false;  // a Ctrl-Z ended the text
  std::string cut;        // the kept part of a line longer than max_line

  ~Impl() {
    if (fd >= 0) ::close(fd);
  }

  // Moves the unread bytes to the front and reads more after them, growing
  // the buffer when it is full; false at the end of the file.
  bool read_more() {
    if (eof) return false;
    if (pos > 0) {
      std::memmove(buffer.get(), buffer.get() + pos, end - pos);
      end -= pos;
      pos = 0;
    }
    if (end == capacity) {
      size_t bigger = std::max(capacity * 2, kChunk);
      auto grown = std::make_unique_for_overwrite<char[]>(bigger);
      std::memcpy(grown.get(), buffer.get(), end);
      buffer = std::move(grown);
      capacity = bigger;
    }
    for (;;) {
      fault_point(FaultSite::Read);
      ssize_t n = ::read(fd, buffer.get() + end, capacity - end);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) throw Fault(dos_code_of(errno), "cannot read", dos_path, std::strerror(errno));
      if (n == 0) eof = true;
      end += static_cast<size_t>(n);
      return n > 0;
    }
  }

  // Where the line from `pos` ends within the buffer: the first CR or LF
  // (or Ctrl-Z when it ends the text), or `end` when none is there yet.
  size_t line_end() const {
    const char* from = buffer.get() + pos;
    const size_t held = end - pos;
    const char* lf = static_cast<const char*>(std::memchr(from, '\n', held));
    const size_t limit = lf ? static_cast<size_t>(lf - from) : held;
    const char* cr = static_cast<const char*>(std::memchr(from, '\r', limit));
    size_t stop = cr ? static_cast<size_t>(cr - from) : limit;
    if (options.ctrl_z == CtrlZ::EndsText)
      if (const char* z = static_cast<const char*>(std::memchr(from, kCtrlZ, stop))) {
        stop = static_cast<size_t>(z - from);
      }
    return pos + stop;
  }

  bool next(Line& line) {
    line = Line();
    if (finished) return false;
    cut.clear();
    bool cutting = false;
    for (;;) {
      size_t stop = line_end();
      if (stop == end) {
        // No end in what is held: keep at most max_line bytes of the line
        // and read on.
        if (!cutting && end - pos > options.max_line) {
          cut.assign(buffer.get() + pos, options.max_line);
          cutting = true;
        }
        if (cutting) pos = end;
        if (read_more()) continue;
        if (cutting) return give(line, cut, false, true);
        if (pos == end) return false;
        std::string_view last(buffer.get() + pos, end - pos);
        pos = end;
        return give(line, last, false, last.size() > options.max_line);
      }
      const char c = buffer[stop];
      // A CR last in the buffer may yet be followed by its LF.
      if (c == '\r' && stop + 1 == end && !eof) {
        if (!cutting && stop - pos > options.max_line) {
          cut.assign(buffer.get() + pos, options.max_line);
          cutting = true;
          pos = stop;
        }
        if (read_more()) continue;
        stop = line_end();
      }
      std::string_view text(buffer.get() + pos, stop - pos);
      size_t after = stop;
      if (buffer[stop] == kCtrlZ && options.ctrl_z == CtrlZ::EndsText) {
        finished = true;
        if (text.empty() && !cutting) return false;
      } else {
        ++after;
        if (buffer[stop] == '\r' && after < end && buffer[after] == '\n') ++after;
      }
      pos = after;
      if (cutting) return give(line, cut, true, true);
      return give(line, text, true, text.size() > options.max_line);
    }
  }

  bool give(Line& line, std::string_view text, bool ended, bool was_cut) {
    line.text = text.substr(0, options.max_line);
    line.ended = ended;
    line.cut = was_cut;
    return true;
  }
};

LineReader::LineReader(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
LineReader::LineReader(LineReader&&) noexcept = default;
LineReader& LineReader::operator=(LineReader&&) noexcept = default;
LineReader::~LineReader() = default;

LineReader LineReader::open(std::string_view dos_path, Options options) {
  fault_point(FaultSite::Open);
  HostPath where = resolve_dos_path(dos_path);
  if (!where.exists) throw Fault(kFileNotFound, "cannot open", dos_path, std::strerror(ENOENT));
  // No flock: the writers of these files replace or append whole, and a
  // lock of any kind here would stand in their way.
  OpenedEntry e = open_entry(where.host, O_RDONLY);
  if (e.fd < 0) fail_open(e, dos_path);
  if (options.max_bytes >= 0 && e.st.st_size > options.max_bytes) {
    ::close(e.fd);
    throw Fault(kTooLarge, "cannot open", dos_path,
                "it holds " + std::to_string(e.st.st_size) + " bytes, more than the " +
                    std::to_string(options.max_bytes) + " such a file can hold");
  }
  auto impl = std::make_unique<Impl>();
  impl->fd = e.fd;
  impl->dos_path = std::string(dos_path);
  impl->options = options;
  impl->options.max_line = std::max<size_t>(options.max_line, 1);
  // A small file needs no more room than it holds.
  impl->capacity = std::clamp<size_t>(static_cast<size_t>(e.st.st_size) + 1, 256, kChunk);
  impl->buffer = std::make_unique_for_overwrite<char[]>(impl->capacity);
  return LineReader(std::move(impl));
}

bool LineReader::next(Line& line) {
  return impl_->next(line);
}

}  // namespace vk
