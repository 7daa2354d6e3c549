#include "board/totals_order.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

#include "board/totals_record.h"
#include "run/text.h"

namespace vk {

namespace {

// Counts over the places 0..n-1 of a table: add one at a place, count the
// marked places before a place, find the place of the k-th mark.
class PlaceCounter {
 public:
  explicit PlaceCounter(size_t n) : tree_(n + 1, 0) {
    while (top_ * 2 <= n) top_ *= 2;
  }
  void add(size_t place, int delta) {
    for (size_t k = place + 1; k < tree_.size(); k += k & (~k + 1)) tree_[k] += delta;
  }
  // Marked places before `place`.
  size_t before(size_t place) const {
    long total = 0;
    for (size_t k = place; k > 0; k -= k & (~k + 1)) total += tree_[k];
    return static_cast<size_t>(total);
  }
  // The place of the k-th mark, k from 1.
  size_t kth(size_t k) const {
    size_t at = 0;
    long left = static_cast<long>(k);
    for (size_t step = top_; step > 0; step /= 2) {
      if (at + step < tree_.size() && tree_[at + step] < left) {
        at += step;
        left -= tree_[at];
      }
    }
    return at;
  }

 private:
  std::vector<long> tree_;
  size_t top_ = 1;
};

// The cyclic queue of one count's records that the exchanges carry along
// (see place_equal_counts). Records join at the tail; the queue turns by
// whole steps. Where each record stands is worked out only at the end.
class RecordRing {
 public:
  void join(size_t record) {
    joins_.push_back({record, head_});
    head_ = joins_.size() == 1 ? 0 : head_ + 1;
  }
  void turn(size_t steps) {
    if (!joins_.empty()) head_ = (head_ + steps) % joins_.size();
  }
  size_t size() const { return joins_.size(); }
  // The records from the head round to the tail.
  std::vector<size_t> from_head() const {
    // Each join inserted the record before the head; replaying the joins
    // backwards, the k-th free slot is where a record inserted at k ends.
    const size_t m = joins_.size();
    std::vector<size_t> slots(m);
    PlaceCounter free_slots(m);
    for (size_t s = 0; s < m; ++s) free_slots.add(s, 1);
    for (size_t k = m; k-- > 0;) {
      size_t slot = free_slots.kth(joins_[k].index + 1);
      slots[slot] = joins_[k].record;
      free_slots.add(slot, -1);
    }
    std::vector<size_t> ring(m);
    for (size_t k = 0; k < m; ++k) ring[k] = slots[(head_ + k) % m];
    return ring;
  }

 private:
  struct Join {
    size_t record, index;
  };
  std::vector<Join> joins_;
  size_t head_ = 0;
};

// Appends to `order` the records of one count, `places` (their places in
// the unsorted table, ascending), in the order the exchange sort leaves
// them. `greater` marks the places of the records with a greater count;
// there are `t` of them, b(1) < ... < b(t).
//
// Why this is the exchange sort's order: during steps i = 0..t-1 the
// records of greater count are exactly at places 0..i-1 and b(i+1)..b(t),
// and at step i the only exchange that moves a record of this count takes
// the first of them, if it stands before b(i+1), to b(i+1). Once one has
// moved, one moves at every later step, so the moved records form a queue:
// at step i the record at the queue's head (at b(i-size+1)) or the next
// unmoved record, whichever stands first, goes to b(i+1). After step t-1
// the records of this count are taken in the order of their places.
void place_equal_counts(std::span<const size_t> places, const PlaceCounter& greater, size_t t,
                        std::vector<size_t>& order) {
  const size_t c = places.size();
  // A lone record has no order to keep; no record moves before step i.
  size_t i = c == 1 ? t : greater.before(places[0]);
  if (i >= t) {
    order.insert(order.end(), places.begin(), places.end());
    return;
  }
  RecordRing ring;
  size_t unmoved = 0;
  ring.join(places[unmoved++]);
  for (++i; i < t;) {
    // The next unmoved record goes before the head from the step at which
    // b(step - size + 1) lies beyond it; until then the queue turns.
    size_t next = t;
    if (unmoved < c) next = std::min(t, std::max(i, greater.before(places[unmoved]) + ring.size()));
    ring.turn(next - i);
    i = next;
    if (i < t) {
      ring.join(places[unmoved++]);
      ++i;
    }
  }
  // The queue holds b(t-size+1)..b(t) from its head on; merge with the
  // unmoved records by place.
  const std::vector<size_t> queue = ring.from_head();
  size_t q = 0, first_b = t - queue.size() + 1;
  size_t queue_place = greater.kth(first_b);
  while (q < queue.size() || unmoved < c) {
    if (unmoved == c || (q < queue.size() && queue_place < places[unmoved])) {
      order.push_back(queue[q++]);
      if (q < queue.size()) queue_place = greater.kth(first_b + q);
    } else {
      order.push_back(places[unmoved++]);
    }
  }
}

// The exchange order depends only on how the counts compare, so each
// record's count is replaced by its place among the different counts:
// exact at any length. A line without a comma counts 0.
std::vector<double> count_ranks(const std::vector<std::string>& records) {
  const size_t n = records.size();
  std::vector<double> ranks(n);
  // Every count a board holds is a small whole number: read and compared
  // as such, a table of tens of thousands is ranked at once; any other
  // count takes the exact comparison.
  std::vector<std::pair<std::int64_t, size_t>> small;
  small.reserve(n);
  for (size_t k = 0; k < n; ++k) {
    const auto fields = split_totals_line(records[k]);
    const std::optional<std::int64_t> value =
        fields ? Count::small_whole_of(fields->second) : std::int64_t{0};
    if (!value) break;
    small.emplace_back(*value, k);
  }
  if (small.size() == n && n > 0) {
    // Counts within a span not much wider than the table are ranked by
    // marking each in a row of that span; others are sorted.
    const auto [low, high] = std::minmax_element(
        small.begin(), small.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const std::uint64_t span =
        static_cast<std::uint64_t>(high->first) - static_cast<std::uint64_t>(low->first);
    if (span < 8 * static_cast<std::uint64_t>(n) + 1024) {
      const std::int64_t base = low->first;
      std::vector<std::uint32_t> rank_of(span + 1, 0);
      for (const auto& [value, k] : small) rank_of[static_cast<size_t>(value - base)] = 1;
      std::uint32_t distinct = 0;
      for (std::uint32_t& r : rank_of) {
        const bool present = r != 0;
        r = distinct;
        distinct += present;
      }
      for (const auto& [value, k] : small) ranks[k] = rank_of[static_cast<size_t>(value - base)];
      return ranks;
    }
    std::sort(small.begin(), small.end());
    for (size_t k = 1; k < n; ++k)
      ranks[small[k].second] =
          ranks[small[k - 1].second] + (small[k].first == small[k - 1].first ? 0 : 1);
    return ranks;
  }
  std::vector<Count> counts;
  counts.reserve(n);
  for (const std::string& record : records) {
    const auto fields = split_totals_line(record);
    counts.push_back(fields ? Count::read(fields->second) : Count());
  }
  std::vector<size_t> by_count(n);
  for (size_t k = 0; k < n; ++k) by_count[k] = k;
  std::sort(by_count.begin(), by_count.end(),
            [&counts](size_t a, size_t b) { return counts[a] < counts[b]; });
  for (size_t k = 1; k < n; ++k) {
    bool same = counts[by_count[k]] == counts[by_count[k - 1]];
    ranks[by_count[k]] = ranks[by_count[k - 1]] + (same ? 0 : 1);
  }
  return ranks;
}

}  // namespace

std::vector<size_t> exchange_sort_order(const std::vector<double>& counts) {
  const size_t n = counts.size();
  // The places by count, highest first, in place order among equal counts.
  std::vector<size_t> by_count(n);
  const bool small_whole = std::all_of(counts.begin(), counts.end(), [n](double c) {
    return c >= 0 && c < static_cast<double>(n) && c == static_cast<double>(static_cast<size_t>(c));
  });
  if (small_whole) {
    // Counts that are places among the different counts (count_ranks)
    // are put in order by counting them.
    std::vector<size_t> start(n + 1, 0);
    for (double c : counts) ++start[n - 1 - static_cast<size_t>(c)];
    size_t at = 0;
    for (size_t& s : start) at += std::exchange(s, at);
    for (size_t k = 0; k < n; ++k) by_count[start[n - 1 - static_cast<size_t>(counts[k])]++] = k;
  } else {
    for (size_t k = 0; k < n; ++k) by_count[k] = k;
    std::stable_sort(by_count.begin(), by_count.end(),
                     [&counts](size_t a, size_t b) { return counts[a] > counts[b]; });
  }

  // Counts are placed from the highest down; every count's order depends
  // only on where the greater ones stood.
  std::vector<size_t> order;
  order.reserve(n);
  PlaceCounter greater(n);
  for (size_t first = 0; first < n;) {
    size_t last = first;
    while (last < n && counts[by_count[last]] == counts[by_count[first]]) ++last;
    std::span<const size_t> places(by_count.data() + first, last - first);
    place_equal_counts(places, greater, first, order);
    for (size_t place : places) greater.add(place, 1);
    first = last;
  }
  return order;
}

void sort_records(std::vector<std::string>& records, const std::function<void()>& on_step) {
  std::vector<std::string> sorted;
  sorted.reserve(records.size());
  for (size_t from : exchange_sort_order(count_ranks(records))) {
    if (on_step) on_step();
    sorted.push_back(std::move(records[from]));
  }
  records = std::move(sorted);
}

RankedTotals rank_records(const std::vector<std::string>& sorted, std::string_view sysop_name) {
  RankedTotals totals;
  totals.records.reserve(sorted.size());
  long rank = 0;
  // The sum is kept whole, as the counts are; a hand-edited fraction rounds.
  // Small whole counts are added as machine numbers until one is not.
  std::int64_t small_sum = 0;
  bool small = true;
  constexpr std::int64_t kSmallLimit = 1000000000000000000;  // 10^18
  for (const std::string& record : sorted) {
    const auto fields = split_totals_line(record);
    // A line without a comma has no count to read: listed with an empty count.
    RankedRecord ranked{fields ? trim_left(fields->first) : trim(record),
                        fields ? trim(fields->second) : "", 0};
    const std::optional<std::int64_t> value =
        small ? Count::small_whole_of(ranked.count) : std::nullopt;
    if (value && small_sum + *value < kSmallLimit && small_sum + *value > -kSmallLimit) {
      small_sum += *value;
    } else {
      if (small) totals.sum = Count::read(std::to_string(small_sum));
      small = false;
      totals.sum += Count::read(ranked.count);
      totals.sum = totals.sum.rounded();
    }
    if (takes_rank(ranked.name, sysop_name)) ranked.rank = ++rank;
    totals.records.push_back(std::move(ranked));
  }
  if (small) totals.sum = Count::read(std::to_string(small_sum));
  return totals;
}

bool takes_rank(std::string_view name, std::string_view sysop_name) {
  // Both without blanks at their ends, compared in place: the report asks
  // this of every caller of a large board.
  auto trimmed = [](std::string_view s) {
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  return trimmed(name) != trimmed(sysop_name);
}

}  // namespace vk
