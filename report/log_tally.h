// The period's figures, counted from the activity log in one pass, line by
// line, as it is read: memory grows with the doors, callers and days of the
// period, never with the length of the log.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/log_record.h"
#include "platform/line_reader.h"
#include "report/figures.h"
#include "report/zeroed_array.h"

namespace vk {

// Names given small numbers, each with a count of launches, so that a
// record costs one lookup of its name and no copy of it. A name is kept in
// its slot, so a lookup touches one slot and compares it whole; names
// longer than KeyBytes - 1 are cut (a log's player names have 20 bytes at
// most, its door names 25).
template <std::size_t KeyBytes>
class NameTable {
 public:
  static_assert(KeyBytes % 8 == 0);
  static constexpr std::size_t kWords = KeyBytes / 8;

  // A name as its slot holds it: its bytes, zeros, and its length in the
  // last byte, read as whole words; with its hash.
  struct Key {
    std::uint64_t words[kWords];
    std::size_t hash;
  };
  struct Slot {
    std::uint64_t key[kWords];
    std::uint32_t number;  // the name's number + 1; 0 for a free slot
    std::uint32_t launches;
  };

  static Key key(std::string_view name);
  // The same for a name of `length` bytes at `at`, where KeyBytes bytes
  // may be read (a name in its column of a record): the key is made of
  // whole words, without a copy of varying length.
  static Key key_in_place(const char* at, std::size_t length);
  // The slot of the name, given the next free number when it is new.
  Slot& find(const Key& key);
  Slot& find(std::string_view name) { return find(key(name)); }
  // Asks the processor to fetch the slot where a lookup of `key` starts,
  // so that lookups of a batch of names wait for memory side by side.
  void prefetch(const Key& key) const {
    if (!slots_.empty()) __builtin_prefetch(&slots_[key.hash & (slots_.size() - 1)]);
  }
  // The name of a number, as its slot holds it.
  std::string_view name(std::uint32_t number) const;
  // The launches of a number.
  std::uint32_t launches(std::uint32_t number) const { return slots_[where_[number]].launches; }
  std::uint32_t size() const { return static_cast<std::uint32_t>(where_.size()); }
  // Room for `names` names without growing.
  void reserve(std::size_t names);

 private:
  void grow(std::size_t slots);
  ZeroedArray<Slot> slots_;
  std::vector<std::uint32_t> where_;  // the slot of each number
};

class LogTally {
 public:
  // Door names of 25 bytes and their length fit a key of four words.
  static constexpr std::size_t kDoorKey = 32;
  // `callers` and `doors`: how many the log is likely to name (the totals
  // files tell), so that the tables start large enough; 0 when unknown.
  explicit LogTally(Period period, std::size_t callers = 0, std::size_t doors = 0);

  // One line of the log without its end, as a LineReader gives it; `ended`
  // is false for the log's last bytes when no line end follows them. A line
  // that is no record, or whose date or time is none, counts as damaged; a
  // last line without its end as a partial record (a lone Ctrl-Z there is
  // the end-of-text mark of a DOS copy, not a record).
  void add_line(std::string_view text, bool ended);
  // The same for lines one after the other, as LineReader::next_lines gives
  // them: the names of a batch are looked up side by side.
  void add_lines(std::span<const LineReader::Line> lines);

  // What the log held so far (LogCounts::found left false).
  const LogCounts& counts() const { return counts_; }

  // The figures of the period. Each ranking holds at most `top` places:
  // highest count first, names in byte order among equal counts; a name
  // that equals the sysop's takes no place, as in the bulletins.
  PeriodFigures figures(long top, std::string_view sysop_name) const;

 private:
  // Launches whose names are looked up together.
  static constexpr std::size_t kBatch = 16;
  struct Launch;
  void count_launches(const Launch* launches, std::size_t n);
  void widen_rows(std::size_t callers, std::size_t doors);
  void widen_rows() { widen_rows(callers_.size(), doors_.size()); }

  Period period_;
  LogCounts counts_;
  NameTable<kDoorKey> doors_;
  NameTable<24> callers_;
  // Which doors each caller started: a row of bits per caller number, one
  // bit per door number, each row on cache lines of its own, so a record
  // touches the caller's slot and the caller's row and little else.
  struct alignas(64) Line {
    std::uint64_t words[8];
  };
  std::uint64_t& row_word(std::size_t caller, std::size_t word) {
    return rows_[caller * row_lines_ + word / 8].words[word % 8];
  }
  std::uint64_t row_word(std::size_t caller, std::size_t word) const {
    return rows_[caller * row_lines_ + word / 8].words[word % 8];
  }
  ZeroedArray<Line> rows_;
  std::size_t row_lines_ = 0, row_capacity_ = 0;  // lines per row, rows held
  // Mark door d in caller c's row; true when it was not marked yet.
  bool mark(std::size_t caller, std::size_t door) {
    std::uint64_t& word = row_word(caller, door / 64);
    const std::uint64_t bit = std::uint64_t{1} << (door % 64);
    const bool fresh = (word & bit) == 0;
    word |= bit;
    return fresh;
  }
  std::vector<std::int64_t> door_callers_;  // different callers of each door number
  std::vector<std::int64_t> per_day_;
  std::array<std::int64_t, 24> per_hour_{};
  LogDates dates_;
};

}  // namespace vk
