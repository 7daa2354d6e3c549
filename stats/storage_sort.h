// The storage sort: VK-USER.STR and VK-MENU.STR put in order of their counts,
// highest first, before the bulletins take their top records; under /ZERO the
// same pass resets every count to 0 from today on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run/run.h"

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

enum class SortMode { ByCount, ZeroCounts };

// Sorts the storage file `name` ("VK-USER.STR" or "VK-MENU.STR") in the
// LiveCat directory in place, or under SortMode::ZeroCounts resets it.
// The file stays locked from the first read until the new contents have
// replaced it, so no count by another node falls between. Throws Fault when
// the file is missing, empty, in use, or cannot be replaced.
void sort_storage_file(Run& run, std::string_view name, SortMode mode);

}  // namespace vk
