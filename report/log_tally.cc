#include "report/log_tally.h"

#include <algorithm>
#include <functional>

#include "board/log_record.h"
#include "board/totals_order.h"

namespace vk {

std::uint32_t NameTable::number(std::string_view name) {
  if (2 * (names_.size() + 1) > slots_.size()) grow();
  const std::size_t hash = std::hash<std::string_view>()(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const std::uint32_t slot = slots_[at];
    if (slot == 0) {
      slots_[at] = static_cast<std::uint32_t>(names_.size()) + 1;
      names_.emplace_back(name);
      hashes_.push_back(hash);
      return static_cast<std::uint32_t>(names_.size()) - 1;
    }
    if (hashes_[slot - 1] == hash && names_[slot - 1] == name) return slot - 1;
  }
}

void NameTable::grow() {
  slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t n = 0; n < names_.size(); ++n) {
    std::size_t at = hashes_[n] & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = static_cast<std::uint32_t>(n) + 1;
  }
}

LogTally::LogTally(Period period)
    : period_(period),
      per_day_(static_cast<std::size_t>(std::max<std::int64_t>(period.days(), 0))) {}

std::optional<std::int64_t> LogTally::day_of(std::string_view date) {
  if (date != last_date_) {
    last_date_.assign(date);
    last_day_ = log_day(date);
  }
  return last_day_;
}

void LogTally::add_line(std::string_view text, bool ended) {
  if (!ended) {
    if (text != "\x1a") ++counts_.partial;
    return;
  }
  const std::optional<LogFields> fields = LogFields::parse(text);
  const std::optional<std::int64_t> day = fields ? day_of(fields->date) : std::nullopt;
  const std::optional<int> hour = day ? log_hour(fields->time) : std::nullopt;
  if (!hour) {
    ++counts_.damaged;
    return;
  }
  ++counts_.records;
  if (*day < period_.first || *day > period_.last) return;
  ++counts_.in_period;
  ++per_day_[static_cast<std::size_t>(*day - period_.first)];
  ++per_hour_[static_cast<std::size_t>(*hour)];

  const std::uint32_t door = doors_.number(fields->door);
  const std::uint32_t caller = callers_.number(fields->player);
  if (door == door_tallies_.size()) door_tallies_.emplace_back();
  if (caller == caller_launches_.size()) caller_launches_.push_back(0);
  ++caller_launches_[caller];
  DoorTally& tally = door_tallies_[door];
  ++tally.launches;
  const std::size_t word = caller / 64;
  const std::uint64_t bit = std::uint64_t{1} << (caller % 64);
  if (word >= tally.seen.size()) tally.seen.resize(word + 1, 0);
  if ((tally.seen[word] & bit) == 0) {
    tally.seen[word] |= bit;
    ++tally.callers;
  }
}

namespace {

// The numbers of the names that take a place, best first, at most `top`.
template <typename LaunchesOf>
std::vector<std::uint32_t> ranking(const NameTable& names, LaunchesOf launches, long top,
                                   std::string_view sysop_name) {
  std::vector<std::uint32_t> order;
  for (std::uint32_t n = 0; n < names.size(); ++n)
    if (takes_rank(names.name(n), sysop_name)) order.push_back(n);
  auto better = [&](std::uint32_t a, std::uint32_t b) {
    if (launches(a) != launches(b)) return launches(a) > launches(b);
    return names.name(a) < names.name(b);
  };
  const std::size_t kept = std::min(order.size(), static_cast<std::size_t>(std::max(top, 0L)));
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                    better);
  order.resize(kept);
  return order;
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
  long rank = 0;
  for (std::uint32_t door : ranking(
           doors_, [this](std::uint32_t d) { return door_tallies_[d].launches; }, top, sysop_name))
    f.top_doors.push_back(
        {++rank, doors_.name(door), door_tallies_[door].launches, door_tallies_[door].callers});
  rank = 0;
  for (std::uint32_t caller : ranking(
           callers_, [this](std::uint32_t c) { return caller_launches_[c]; }, top, sysop_name))
    f.top_callers.push_back({++rank, callers_.name(caller), caller_launches_[caller]});
  return f;
}

}  // namespace vk
