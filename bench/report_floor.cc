// The floor --report is measured against: the least any program can do to
// count a log's launches per door and per caller and the different callers
// of each door, with none of the report's other work.
//
//   vk-report-floor LOG CALLERS DOORS
//
// Reads LOG with read() into one buffer, as the report does, and takes each
// 80 bytes as a record without checking them: no line ends looked for, no
// columns, dates or times checked, no names trimmed, no period, no totals
// files, no ranking and no output but one line. Each record costs what the
// figures cannot do without: its caller and its door looked up in open
// tables (sized from the start for CALLERS and DOORS names, so they never
// grow; the lookups of sixteen records fetched together) and one bit set
// for the pair. Whatever the report costs beyond this is its own work;
// what this costs beyond `wc -l` is the floor's.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::uint64_t word_at(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// Names of up to Words * 8 bytes, numbered as they first come.
template <int Words>
class Table {
 public:
  explicit Table(std::size_t names)
      : slots_(std::bit_ceil(names * 10 / 7 + 1)), mask_(slots_.size() - 1) {}
  static std::uint64_t hash(const std::uint64_t* key) {
    std::uint64_t h = 0;
    for (int w = 0; w < Words; ++w)
      h ^= key[w] * (0x9e3779b97f4a7c15u + 2 * static_cast<unsigned>(w));
    return h ^ (h >> 32);
  }
  void prefetch(std::uint64_t h) const { __builtin_prefetch(&slots_[h & mask_]); }
  std::uint32_t find(const std::uint64_t* key, std::uint64_t h) {
    for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
      Slot& s = slots_[at];
      if (s.number == 0) {
        std::memcpy(s.key, key, sizeof s.key);
        s.number = ++size_;
        s.launches = 1;
        return s.number - 1;
      }
      if (std::memcmp(s.key, key, sizeof s.key) == 0) {
        ++s.launches;
        return s.number - 1;
      }
    }
  }
  std::uint32_t size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t key[Words];
    std::uint32_t number = 0, launches = 0;
  };
  std::vector<Slot> slots_;
  std::size_t mask_;
  std::uint32_t size_ = 0;
};

struct Tally {
  Table<3> callers;
  Table<4> doors;
  std::size_t row_words;
  std::vector<std::uint64_t> rows;  // a row of door bits per caller
  std::vector<std::uint32_t> door_callers;
  long records = 0;
  Tally(std::size_t callers_, std::size_t doors_)
      : callers(callers_),
        doors(doors_),
        row_words(doors_ / 64 + 1),
        rows(row_words * (callers_ + 1)),
        door_callers(doors_ + 1) {}

  struct Pending {
    std::uint64_t caller[3], door[4], caller_hash, door_hash;
  };

  void count(const Pending* batch, int n) {
    std::uint32_t c[16], d[16];
    for (int k = 0; k < n; ++k) {
      d[k] = doors.find(batch[k].door, batch[k].door_hash);
      c[k] = callers.find(batch[k].caller, batch[k].caller_hash);
      __builtin_prefetch(&rows[c[k] * row_words]);
    }
    for (int k = 0; k < n; ++k) {
      std::uint64_t& w = rows[c[k] * row_words + d[k] / 64];
      const std::uint64_t bit = std::uint64_t{1} << (d[k] % 64);
      door_callers[d[k]] += (w & bit) == 0;
      w |= bit;
    }
  }

  // Whole records at `p`; the player's 20 bytes from column 4, the door's
  // 25 from column 30.
  void add(const char* p, std::size_t n) {
    Pending batch[16];
    int held = 0;
    for (const char* end = p + n; p + 80 <= end; p += 80) {
      Pending& x = batch[held];
      x.caller[0] = word_at(p + 3);
      x.caller[1] = word_at(p + 11);
      x.caller[2] = word_at(p + 19) & 0xffffffffu;
      x.door[0] = word_at(p + 29);
      x.door[1] = word_at(p + 37);
      x.door[2] = word_at(p + 45);
      x.door[3] = word_at(p + 53) & 0xffu;
      x.caller_hash = Table<3>::hash(x.caller);
      x.door_hash = Table<4>::hash(x.door);
      callers.prefetch(x.caller_hash);
      ++records;
      if (++held == 16) {
        count(batch, held);
        held = 0;
      }
    }
    count(batch, held);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vk-report-floor LOG CALLERS DOORS\n");
    return 2;
  }
  const int fd = ::open(argv[1], O_RDONLY);
  if (fd < 0) {
    std::perror(argv[1]);
    return 1;
  }
  Tally tally(std::strtoul(argv[2], nullptr, 10), std::strtoul(argv[3], nullptr, 10));
  std::vector<char> buffer(128 * 1024);
  std::size_t held = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data() + held, buffer.size() - held);
    if (n < 0) {
      std::perror(argv[1]);
      return 1;
    }
    if (n == 0) break;
    held += static_cast<std::size_t>(n);
    const std::size_t whole = held / 80 * 80;
    tally.add(buffer.data(), whole);
    std::memmove(buffer.data(), buffer.data() + whole, held - whole);
    held -= whole;
  }
  ::close(fd);
  std::printf("%ld records, %u callers, %u doors\n", tally.records, tally.callers.size(),
              tally.doors.size());
  return 0;
}
