// The order and the ranks of a totals file's records as the bulletins give
// them: the board's exchange sort, highest count first, then ranks from 1
// for every record but the sysop's.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run/count.h"

namespace vk {

// The order the board's exchange sort gives: for i from the first record, for
// j from i to the last, j and i swap when j's count is greater. Equal counts
// never swap directly, yet the exchanges reorder them: ANN 1, BOB 1, CY 2
// come out CY, BOB, ANN. Returns, for each place of the sorted table, the
// index in `counts` of the record that ends there. Computed count by count
// in O(n log n), without the n^2/2 comparisons of the exchange sort.
std::vector<size_t> exchange_sort_order(const std::vector<double>& counts);

// Puts the totals records in the exchange sort's order (see above) of their
// counts; a line without a comma counts 0. `on_step` runs once per record,
// so the busy indicator turns a bounded number of times.
void sort_records(std::vector<std::string>& records,
                  const std::function<void()>& on_step = nullptr);

// True when a record of this name takes a rank: every name but the
// sysop's (both without blanks at their ends, compared exactly).
bool takes_rank(std::string_view name, std::string_view sysop_name);

// A record as the bulletins list it.
struct RankedRecord {
  std::string name;   // leading blanks dropped; a line without a comma, trimmed
  std::string count;  // the count text trimmed; empty for a line without a comma
  long rank = 0;      // 1, 2, ... in order; 0 for the sysop's, which takes none
};

struct RankedTotals {
  std::vector<RankedRecord> records;  // in the order given
  Count sum;  // of every count, the sysop's included, rounded to whole as it grows
};

// Ranks the records of a totals file already in the bulletins' order.
RankedTotals rank_records(const std::vector<std::string>& sorted, std::string_view sysop_name);

}  // namespace vk
