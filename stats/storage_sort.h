// The storage sort: VK-USER.STR and VK-MENU.STR put in order of their counts,
// highest first, before the bulletins take their top records; under /ZERO the
// same pass resets every count to 0 from today on.
#pragma once

#include <string_view>

#include "board/totals_order.h"
#include "run/run.h"

namespace vk {

enum class SortMode { ByCount, ZeroCounts };

// Sorts the storage file `name` ("VK-USER.STR" or "VK-MENU.STR") in the
// LiveCat directory in place, or under SortMode::ZeroCounts resets it.
// The file stays locked from the first read until the new contents have
// replaced it, so no count by another node falls between. Throws Fault when
// the file is missing, empty, in use, or cannot be replaced.
void sort_storage_file(Run& run, std::string_view name, SortMode mode);

}  // namespace vk
