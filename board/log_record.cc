#include "board/log_record.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "run/text.h"

namespace vk {

namespace {

// Columns (from 1) and widths of the fields.
constexpr size_t kPlayerColumn = 4, kPlayerWidth = 20;
constexpr size_t kDoorColumn = 30, kDoorWidth = 25;
constexpr size_t kDateColumn = 60, kDateWidth = 8;
constexpr size_t kTimeColumn = 71, kTimeWidth = 5;

void put(std::string& line, size_t column, std::string_view value) {
  line.replace(column - 1, value.size(), value);
}

std::string_view field(std::string_view text, size_t column, size_t width) {
  return text.substr(column - 1, width);
}

int two_digits(std::string_view text) {
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// The length of the `width`-byte field at `p` without its trailing blanks,
// where 32 bytes from `p` may be read: which bytes are blanks is found for
// all of them at once, so the varying length of a name costs no branch.
size_t field_length(const char* p, size_t width) {
#if defined(__SSE2__)
  const __m128i blanks = _mm_set1_epi8(' ');
  const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const std::uint32_t blank =
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(low, blanks))) |
      static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(high, blanks))) << 16;
  const std::uint32_t kept = ~blank & ((std::uint32_t{1} << width) - 1);
  return kept == 0 ? 0 : 32 - static_cast<size_t>(std::countl_zero(kept));
#else
  while (width > 0 && p[width - 1] == ' ') --width;
  return width;
#endif
}

bool is_digit(char c) {
  return static_cast<unsigned char>(c - '0') <= 9;
}

// "99-99-99" with digits where the nines are.
bool is_date_form(std::string_view d) {
  return d.size() == 8 && d[2] == '-' && d[5] == '-' && is_digit(d[0]) && is_digit(d[1]) &&
         is_digit(d[3]) && is_digit(d[4]) && is_digit(d[6]) && is_digit(d[7]);
}

// What each of a record's 78 columns must hold: a blank, a digit, the
// date's "-" or the time's ":", or anything (the names).
constexpr std::array<char, kLogText> kLayout = [] {
  std::array<char, kLogText> layout{};
  layout.fill(' ');
  for (size_t at = kPlayerColumn - 1; at < kPlayerColumn - 1 + kPlayerWidth; ++at) layout[at] = 0;
  for (size_t at = kDoorColumn - 1; at < kDoorColumn - 1 + kDoorWidth; ++at) layout[at] = 0;
  const std::string_view date = "99-99-99", time = "99:99";
  for (size_t k = 0; k < date.size(); ++k) layout[kDateColumn - 1 + k] = date[k];
  for (size_t k = 0; k < time.size(); ++k) layout[kTimeColumn - 1 + k] = time[k];
  return layout;
}();

// The record read as ten words: bytes 0-7, 8-15 ... 64-71, and 70-77.
constexpr size_t kWordAt[10] = {0, 8, 16, 24, 32, 40, 48, 56, 64, kLogText - 8};

struct WordMasks {
  std::uint64_t fixed[10], expected[10], digits[10];
};

// For each word: which bytes are fixed and what they hold, and which are digits.
constexpr WordMasks kMasks = [] {
  WordMasks m{};
  for (size_t w = 0; w < 10; ++w)
    for (size_t k = 0; k < 8; ++k) {
      const char c = kLayout[kWordAt[w] + k];
      const std::uint64_t byte = std::uint64_t{0xFF} << (8 * k);  // little-endian place
      if (c == '9') {
        m.digits[w] |= byte;
      } else if (c != 0) {
        m.fixed[w] |= byte;
        m.expected[w] |= std::uint64_t{static_cast<unsigned char>(c)} << (8 * k);
      }
    }
  return m;
}();

// True when the 78 bytes at `b` hold blanks, digits, "-" and ":" where a
// record must.
bool fits_layout(const char* b) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kThrees = 0x3030303030303030u;
    constexpr std::uint64_t kSixes = 0x0606060606060606u, kCarries = 0x1010101010101010u;
    std::uint64_t wrong = 0;
    for (size_t w = 0; w < 10; ++w) {
      std::uint64_t word;
      std::memcpy(&word, b + kWordAt[w], sizeof word);
      wrong |= (word ^ kMasks.expected[w]) & kMasks.fixed[w];
      // A digit is 0x30 to 0x39: high half 3, and low half plus 6 below 16.
      wrong |= ((word & kHigh) ^ kThrees) & kMasks.digits[w];
      wrong |= ((word & ~kHigh) + kSixes) & kCarries & kMasks.digits[w];
    }
    return wrong == 0;
  } else {
    for (size_t at = 0; at < kLogText; ++at) {
      const char c = kLayout[at];
      if (c == '9' ? !(b[at] >= '0' && b[at] <= '9') : c != 0 && b[at] != c) return false;
    }
    return true;
  }
}

}  // namespace

LogRecord LogRecord::of_launch(std::string_view player_name, std::string_view door_name,
                               const DateTime& when) {
  std::string date = when.date_mmddyyyy();
  return {trim_right(fit(player_name, kPlayerWidth)), trim_right(fit(door_name, kDoorWidth)),
          date.substr(0, 6) + date.substr(8, 2), when.time_hhmmss().substr(0, 5)};
}

std::string LogRecord::format() const {
  std::string line(kLogText, ' ');
  put(line, kPlayerColumn, std::string_view(player).substr(0, kPlayerWidth));
  put(line, kDoorColumn, std::string_view(door).substr(0, kDoorWidth));
  put(line, kDateColumn, std::string_view(date).substr(0, kDateWidth));
  put(line, kTimeColumn, std::string_view(time).substr(0, kTimeWidth));
  return line + "\r\n";
}

std::optional<LogFields> LogFields::parse(std::string_view bytes) {
  if (bytes.size() == kLogRecord && bytes.ends_with("\r\n")) bytes.remove_suffix(2);
  if (bytes.size() != kLogText) return std::nullopt;
  // A long log passes through here record by record, so the columns are
  // checked eight at a time against masks made from the layout.
  if (!fits_layout(bytes.data())) return std::nullopt;
  const char* b = bytes.data();
  static_assert(kDoorColumn - 1 + 32 <= kLogText && kPlayerWidth < 32 && kDoorWidth < 32);
  const char* player = b + kPlayerColumn - 1;
  const char* door = b + kDoorColumn - 1;
  return LogFields{std::string_view(player, field_length(player, kPlayerWidth)),
                   std::string_view(door, field_length(door, kDoorWidth)),
                   field(bytes, kDateColumn, kDateWidth), field(bytes, kTimeColumn, kTimeWidth)};
}

std::optional<LogRecord> LogRecord::parse(std::string_view bytes) {
  std::optional<LogFields> fields = LogFields::parse(bytes);
  if (!fields) return std::nullopt;
  return LogRecord{std::string(fields->player), std::string(fields->door),
                   std::string(fields->date), std::string(fields->time)};
}

int log_year(int two_digits) {
  return two_digits >= kLogWindowPivot ? 1900 + two_digits : 2000 + two_digits;
}

std::optional<std::int64_t> log_day(std::string_view date) {
  if (!is_date_form(date)) return std::nullopt;
  const int month = two_digits(date.substr(0, 2)), day = two_digits(date.substr(3, 2));
  const int year = log_year(two_digits(date.substr(6, 2)));
  if (day < 1 || day > days_in_month(year, month)) return std::nullopt;
  return day_number(year, month, day);
}

std::optional<std::int64_t> LogDates::day(std::string_view date) {
  if (!is_date_form(date)) return std::nullopt;
  const char month[4] = {date[0], date[1], date[6], date[7]};
  if (days_ == 0 || std::memcmp(month, month_, sizeof month) != 0) {
    std::memcpy(month_, month, sizeof month);
    const int year = log_year(two_digits(date.substr(6, 2))), m = two_digits(date.substr(0, 2));
    days_ = days_in_month(year, m);
    first_day_ = days_ > 0 ? day_number(year, m, 1) : 0;
    if (days_ == 0) days_ = -1;  // known to be no month at all
  }
  const int d = two_digits(date.substr(3, 2));
  if (days_ < 0 || d < 1 || d > days_) return std::nullopt;
  return first_day_ + d - 1;
}

std::int64_t log_record_count(std::int64_t length) {
  const std::int64_t record = static_cast<std::int64_t>(kLogRecord);
  std::int64_t whole = length / record, part = length % record;
  if (2 * part > record || (2 * part == record && whole % 2 == 1)) ++whole;
  return whole;
}

std::int64_t whole_log_length(std::int64_t length, std::string_view last_two) {
  std::int64_t partial = length % static_cast<std::int64_t>(kLogRecord);
  return partial == 0 || last_two == "\r\n" ? length : length - partial;
}

std::int64_t whole_log_length(File& log) {
  std::int64_t length = log.size();
  return whole_log_length(length, length >= 2 ? log.read_at(length - 2, 2) : "");
}

}  // namespace vk
