#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dos_path.h"
#include "platform/fault.h"
#include "platform/fault_point.h"
#include "platform/host_files.h"
#include "platform/line_reader.h"

namespace vk {

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kChunk = 128 * 1024;

// The first CR or LF (or Ctrl-Z, when `ctrl_z`) among the `n` bytes at
// `p`, or `n`. A log is mostly lines of 78 characters, so the search looks
// for all three at once, sixteen bytes a step where the processor can.
std::size_t first_line_end(const char* p, std::size_t n, bool ctrl_z) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const __m128i z = _mm_set1_epi8(ctrl_z ? kCtrlZ : '\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const int hits = _mm_movemask_epi8(_mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)), _mm_cmpeq_epi8(v, z)));
    if (hits != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
  }
#endif
  for (; i < n; ++i) {
    const char c = p[i];
    if (c == '\r' || c == '\n' || (ctrl_z && c == kCtrlZ)) return i;
  }
  return n;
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
    const size_t n = read_some(fd, buffer.get() + end, capacity - end, dos_path);
    if (n == 0) eof = true;
    end += n;
    return n > 0;
  }

  // Where the line from `pos` ends within the buffer: the first CR or LF
  // (or Ctrl-Z when it ends the text), or `end` when none is there yet.
  size_t line_end() const {
    return pos + first_line_end(buffer.get() + pos, end - pos, options.ctrl_z == CtrlZ::EndsText);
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

  size_t next_lines(std::span<Line> lines) {
    size_t n = 0;
    while (n < lines.size() && !finished) {
      // A whole line already read ahead, ended by CR, LF or CR LF and not
      // too long, is given as it stands; anything else (more to read, a
      // line to cut, a Ctrl-Z) takes the path of next(), and only as the
      // first line of a batch, since reading moves the bytes held.
      const size_t stop = line_end();
      const bool plain = stop < end && stop - pos <= options.max_line && buffer[stop] != kCtrlZ &&
                         (buffer[stop] == '\n' || stop + 1 < end || eof);
      if (!plain) {
        if (n == 0 && next(lines[0])) return 1;
        break;
      }
      size_t after = stop + 1;
      if (buffer[stop] == '\r' && after < end && buffer[after] == '\n') ++after;
      lines[n++] = Line{std::string_view(buffer.get() + pos, stop - pos), true, false};
      pos = after;
    }
    return n;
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
  if (e.fd < 0) fail_entry(e, "cannot open", dos_path);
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

std::size_t LineReader::next_lines(std::span<Line> lines) {
  return impl_->next_lines(lines);
}

}  // namespace vk
