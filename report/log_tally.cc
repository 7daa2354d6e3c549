#include "report/log_tally.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "board/totals_order.h"

namespace vk {

namespace {

// A hash of a key's words.
template <std::size_t Words>
std::size_t hash_of(const std::uint64_t* words) {
  std::uint64_t h = 0x9e3779b97f4a7c15u;
  for (std::size_t w = 0; w < Words; ++w) h = (h ^ words[w] ^ (h >> 31)) * 0xbf58476d1ce4e5b9u;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// For a name of n bytes (the index), the bytes of each of four words that
// belong to it.
constexpr std::array<std::array<std::uint64_t, 4>, 33> kNameMasks = [] {
  std::array<std::array<std::uint64_t, 4>, 33> masks{};
  for (std::size_t n = 0; n <= 32; ++n)
    for (std::size_t w = 0; w < 4; ++w) {
      const std::size_t kept = n > 8 * w ? std::min<std::size_t>(8, n - 8 * w) : 0;
      masks[n][w] = kept == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * kept)) - 1;
    }
  return masks;
}();

}  // namespace

template <std::size_t KeyBytes>
typename NameTable<KeyBytes>::Key NameTable<KeyBytes>::key(std::string_view name) {
  name = name.substr(0, KeyBytes - 1);
  unsigned char bytes[KeyBytes] = {};
  std::memcpy(bytes, name.data(), name.size());
  bytes[KeyBytes - 1] = static_cast<unsigned char>(name.size());
  Key key;
  std::memcpy(key.words, bytes, KeyBytes);
  key.hash = hash_of<kWords>(key.words);
  return key;
}

template <std::size_t KeyBytes>
typename NameTable<KeyBytes>::Key NameTable<KeyBytes>::key_in_place(const char* at,
                                                                    std::size_t length) {
  static_assert(KeyBytes <= 32);
  if constexpr (std::endian::native != std::endian::little) {
    return key(std::string_view(at, length));
  } else {
    length = std::min(length, KeyBytes - 1);
    Key key;
    std::memcpy(key.words, at, KeyBytes);  // whole words, no copy of varying length
    for (std::size_t w = 0; w < kWords; ++w) key.words[w] &= kNameMasks[length][w];
    key.words[kWords - 1] |= std::uint64_t{length} << 56;  // the last byte
    key.hash = hash_of<kWords>(key.words);
    return key;
  }
}

template <std::size_t KeyBytes>
typename NameTable<KeyBytes>::Slot& NameTable<KeyBytes>::find(const Key& key) {
  // Grown at seven tenths full: the callers of a large board stay within
  // the processor's second-level cache.
  if (10 * (where_.size() + 1) > 7 * slots_.size())
    grow(std::max<std::size_t>(64, 2 * slots_.size()));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = key.hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.number == 0) {
      std::copy_n(key.words, kWords, slot.key);
      where_.push_back(static_cast<std::uint32_t>(at));
      slot.number = static_cast<std::uint32_t>(where_.size());
      return slot;
    }
    bool same = true;
    for (std::size_t w = 0; w < kWords; ++w) same &= slot.key[w] == key.words[w];
    if (same) return slot;
  }
}

template <std::size_t KeyBytes>
void NameTable<KeyBytes>::reserve(std::size_t names) {
  const std::size_t slots = std::bit_ceil(10 * names / 7 + 1);
  if (slots > slots_.size()) grow(slots);
  where_.reserve(names);
}

template <std::size_t KeyBytes>
void NameTable<KeyBytes>::grow(std::size_t slots) {
  ZeroedArray<Slot> old = std::exchange(slots_, ZeroedArray<Slot>(slots));
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t k = 0; k < old.size(); ++k) {
    const Slot& slot = old[k];
    if (slot.number == 0) continue;
    std::size_t at = hash_of<kWords>(slot.key) & mask;
    while (slots_[at].number != 0) at = (at + 1) & mask;
    slots_[at] = slot;
    where_[slot.number - 1] = static_cast<std::uint32_t>(at);
  }
}

template <std::size_t KeyBytes>
std::string_view NameTable<KeyBytes>::name(std::uint32_t number) const {
  // The key's words are the name's bytes in order, its length in the last.
  const auto* bytes = reinterpret_cast<const unsigned char*>(slots_[where_[number]].key);
  return std::string_view(reinterpret_cast<const char*>(bytes), bytes[KeyBytes - 1]);
}

template class NameTable<24>;
template class NameTable<32>;

LogTally::LogTally(Period period, std::size_t callers, std::size_t doors)
    : period_(period),
      per_day_(static_cast<std::size_t>(std::max<std::int64_t>(period.days(), 0))) {
  callers_.reserve(callers);
  doors_.reserve(doors);
  door_callers_.reserve(doors);
  widen_rows(callers, doors);
}

void LogTally::widen_rows(std::size_t callers, std::size_t doors) {
  // More doors or more callers than the rows hold double the room.
  const std::size_t lines = std::bit_ceil(doors / 512 + 1);
  const std::size_t capacity = std::max<std::size_t>({1024, row_capacity_, std::bit_ceil(callers)});
  if (lines == row_lines_ && capacity == row_capacity_) return;
  ZeroedArray<Line> rows(lines * capacity);
  for (std::size_t c = 0; c < row_capacity_; ++c)
    std::copy_n(rows_.data() + c * row_lines_, row_lines_, rows.data() + c * lines);
  rows_ = std::move(rows);
  row_lines_ = lines;
  row_capacity_ = capacity;
}

// A launch of the period whose names are yet to be looked up.
struct LogTally::Launch {
  NameTable<kDoorKey>::Key door;
  NameTable<24>::Key caller;
};

void LogTally::add_line(std::string_view text, bool ended) {
  const LineReader::Line line{text, ended, false};
  add_lines(std::span(&line, 1));
}

void LogTally::add_lines(std::span<const LineReader::Line> lines) {
  // The period's launches are gathered a batch at a time: their callers'
  // slots are fetched together, then looked up.
  Launch batch[kBatch];
  std::size_t held = 0;
  for (const LineReader::Line& line : lines) {
    if (!line.ended) {
      if (line.text != "\x1a") ++counts_.partial;
      continue;
    }
    const std::optional<LogFields> fields = LogFields::parse(line.text);
    const std::optional<std::int64_t> day = fields ? dates_.day(fields->date) : std::nullopt;
    const std::optional<int> hour = day ? log_hour(fields->time) : std::nullopt;
    if (!hour) {
      ++counts_.damaged;
      continue;
    }
    ++counts_.records;
    if (*day < period_.first || *day > period_.last) continue;
    ++counts_.in_period;
    ++per_day_[static_cast<std::size_t>(*day - period_.first)];
    ++per_hour_[static_cast<std::size_t>(*hour)];
    // Each name stands in its column of the 78-character record, with room
    // after it for a whole key.
    Launch& launch = batch[held];
    launch.door = NameTable<kDoorKey>::key_in_place(fields->door.data(), fields->door.size());
    launch.caller = NameTable<24>::key_in_place(fields->player.data(), fields->player.size());
    callers_.prefetch(launch.caller);
    if (++held == kBatch) {
      count_launches(batch, held);
      held = 0;
    }
  }
  count_launches(batch, held);
}

void LogTally::count_launches(const Launch* launches, std::size_t n) {
  std::uint32_t callers[kBatch], doors[kBatch];
  for (std::size_t k = 0; k < n; ++k) {
    auto& door = doors_.find(launches[k].door);
    auto& caller = callers_.find(launches[k].caller);
    ++door.launches;
    ++caller.launches;
    doors[k] = door.number - 1;
    callers[k] = caller.number - 1;
    if (doors[k] / 512 + 1 > row_lines_ || callers[k] >= row_capacity_) widen_rows();
    if (doors[k] >= door_callers_.size()) door_callers_.resize(doors[k] + 1, 0);
    __builtin_prefetch(&row_word(callers[k], doors[k] / 64));
  }
  for (std::size_t k = 0; k < n; ++k)
    if (mark(callers[k], doors[k])) ++door_callers_[doors[k]];
}

namespace {

// The numbers of the names that take a place, best first, at most `top`.
template <typename Table>
std::vector<std::uint32_t> ranking(const Table& names, const std::vector<std::int64_t>& launches,
                                   long top, std::string_view sysop_name) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t n = 0; n < names.size(); ++n)
    if (takes_rank(names.name(n), sysop_name)) order.push_back(n);
  auto better = [&](std::uint32_t a, std::uint32_t b) {
    if (launches[a] != launches[b]) return launches[a] > launches[b];
    return names.name(a) < names.name(b);
  };
  const std::size_t kept = std::min(order.size(), static_cast<std::size_t>(std::max(top, 0L)));
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                    better);
  order.resize(kept);
  return order;
}

template <typename Table>
std::vector<std::int64_t> launches_of(const Table& names) {
  std::vector<std::int64_t> launches(names.size());
  for (std::uint32_t n = 0; n < names.size(); ++n) launches[n] = names.launches(n);
  return launches;
}

}  // namespace

PeriodFigures LogTally::figures(long top, std::string_view sysop_name) const {
  PeriodFigures f;
  f.period = period_;
  f.launches = counts_.in_period;
  f.callers = callers_.size();
  f.doors = doors_.size();
  f.per_day = per_day_;
  f.per_hour = per_hour_;

  std::vector<std::int64_t> door_callers = door_callers_;
  door_callers.resize(doors_.size(), 0);

  const std::vector<std::int64_t> door_launches = launches_of(doors_);
  long rank = 0;
  for (std::uint32_t door : ranking(doors_, door_launches, top, sysop_name))
    f.top_doors.push_back(
        {++rank, std::string(doors_.name(door)), door_launches[door], door_callers[door]});
  const std::vector<std::int64_t> caller_launches = launches_of(callers_);
  rank = 0;
  for (std::uint32_t caller : ranking(callers_, caller_launches, top, sysop_name))
    f.top_callers.push_back({++rank, std::string(callers_.name(caller)), caller_launches[caller]});
  return f;
}

}  // namespace vk
