/*
 * Does decimal arithmetic on digit strings, so counts of any length keep every digit. A Count
 * holds a sign, whole digits with no leading zeros and fraction digits with no trailing zeros;
 * read, += and rounded each leave that form, so == can compare fields and <=> can compare lengths
 * and texts. Addition lines both counts up with align, then adds or subtracts the magnitudes digit
 * by digit. counted_text uses this to add one to a stored count, and takes the double path only
 * for counts with a fraction.
 */
#include "run/count.h"

#include <algorithm>
#include <cmath>

#include "run/text.h"

namespace vk {

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Two magnitudes written as digit strings of one length, the points lined up.
struct Aligned {
  // Both strings have one length, so comparing them as texts compares them as numbers.
  std::string a, b;
  // Where the point goes back after adding.
  size_t fraction_digits;
};

Aligned align(const std::string& a_whole, const std::string& a_fraction, const std::string& b_whole,
              const std::string& b_fraction) {
  // For 12.5 and 3.75 the whole width and the fraction width are both 2, giving "1250" and "0375".
  size_t whole = std::max(a_whole.size(), b_whole.size());
  size_t fraction = std::max(a_fraction.size(), b_fraction.size());
  auto digits = [&](const std::string& w, const std::string& f) {
    return std::string(whole - w.size(), '0') + w + f + std::string(fraction - f.size(), '0');
  };
  return {digits(a_whole, a_fraction), digits(b_whole, b_fraction), fraction};
}

// The sum of two digit strings of one length; one digit longer on a carry.
std::string add_digits(const std::string& a, const std::string& b) {
  std::string sum(a.size(), '0');
  int carry = 0;
  // Walks from the last digit. The k-- > 0 test stops after index 0 without wrapping the unsigned
  // index.
  for (size_t k = a.size(); k-- > 0;) {
    int d = (a[k] - '0') + (b[k] - '0') + carry;
    sum[k] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  // A final carry lengthens the sum: "99" plus "01" gives "100".
  if (carry) sum.insert(sum.begin(), '1');
  return sum;
}

// a - b for digit strings of one length with a >= b.
std::string subtract_digits(const std::string& a, const std::string& b) {
  std::string difference(a.size(), '0');
  int borrow = 0;
  for (size_t k = a.size(); k-- > 0;) {
    // For "1250" minus "0375" the last three places borrow and the result is "0875", that is 8.75.
    // With a >= b no borrow is left at the end.
    int d = (a[k] - '0') - (b[k] - '0') - borrow;
    borrow = d < 0;
    difference[k] = static_cast<char>('0' + (d + 10) % 10);
  }
  return difference;
}

std::string without_leading_zeros(std::string digits) {
  // An all-zero or empty string has no non-zero digit, so npos is clamped to the size and every
  // digit goes: zero is held as an empty whole part.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  return digits;
}

std::string without_trailing_zeros(std::string digits) {
  size_t last = digits.find_last_not_of('0');
  digits.resize(last == std::string::npos ? 0 : last + 1);
  return digits;
}

}  // namespace

Count Count::read(std::string_view text) {
  Count count;
  // Only the blank character is skipped, not tabs.
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  // The sign is read even when no digits follow it, so "-" and "- 4" both read as 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  size_t from = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  count.whole_ = without_leading_zeros(std::string(text.substr(from, i - from)));
  // A point with no digits after it, as in "12.", leaves the fraction empty and the count whole.
  if (i < text.size() && text[i] == '.') {
    from = ++i;
    while (i < text.size() && is_digit(text[i])) ++i;
    count.fraction_ = without_trailing_zeros(std::string(text.substr(from, i - from)));
  }
  // A minus sign on zero is dropped, so "-0" and "-.000" read as a plain 0.
  count.negative_ = negative && !(count.whole_.empty() && count.fraction_.empty());
  return count;
}

std::optional<std::int64_t> Count::small_whole() const {
  // Eighteen digits are at most 999,999,999,999,999,999, below the int64 limit. whole_ has no
  // leading zeros, so its size is its digit count.
  if (!fraction_.empty() || whole_.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char digit : whole_) value = value * 10 + (digit - '0');
  return negative_ ? -value : value;
}

std::optional<std::int64_t> Count::small_whole_of(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  int digits = 0;  // without the leading zeros
  for (; i < text.size() && is_digit(text[i]); ++i) {
    // Leading zeros are skipped before digits are counted, as read drops them, so
    // "000999999999999999999" still fits.
    if (digits == 0 && text[i] == '0') continue;
    // A nineteenth significant digit gives nothing, before value can overflow.
    if (++digits > 18) return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  // A fraction of zeros is none; any other makes the count no whole number.
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && is_digit(text[i]); ++i)
      if (text[i] != '0') return std::nullopt;
  // A minus before zero gives 0, as read does.
  return negative ? -value : value;
}

std::string Count::text() const {
  std::string text = negative_ ? "-" : "";
  text += whole_.empty() ? "0" : whole_;
  if (!fraction_.empty()) text += "." + fraction_;
  return text;
}

Count& Count::operator+=(const Count& other) {
  Aligned digits = align(whole_, fraction_, other.whole_, other.fraction_);
  std::string magnitude;
  // With equal signs the magnitudes add and the sign stays.
  if (negative_ == other.negative_) {
    magnitude = add_digits(digits.a, digits.b);
  } else if (digits.a >= digits.b) {
    magnitude = subtract_digits(digits.a, digits.b);
  } else {
    magnitude = subtract_digits(digits.b, digits.a);
    negative_ = other.negative_;
  }
  // The point is counted from the right, because a carry may have added a digit on the left.
  size_t point = magnitude.size() - digits.fraction_digits;
  whole_ = without_leading_zeros(magnitude.substr(0, point));
  fraction_ = without_trailing_zeros(magnitude.substr(point));
  // A zero result, as in -5 + 5, loses its sign.
  if (whole_.empty() && fraction_.empty()) negative_ = false;
  return *this;
}

Count Count::rounded() const {
  if (fraction_.empty()) return *this;
  Count whole = *this;
  whole.fraction_.clear();
  // The fraction has no trailing zeros, so "5" alone is exactly a half.
  bool beyond_half = fraction_[0] > '5' || (fraction_[0] == '5' && fraction_.size() > 1);
  // An empty whole part is 0, which is even.
  bool odd = !whole_.empty() && (whole_.back() - '0') % 2 == 1;
  // One is added with the count's own sign, so the magnitude moves away from zero: -1.5 becomes -1
  // + -1 = -2, while -2.5 stays at -2.
  if (beyond_half || (fraction_ == "5" && odd)) {
    Count one;
    one.whole_ = "1";
    one.negative_ = negative_;
    whole += one;
  }
  // Truncating -0.3 leaves an empty whole that is still marked negative; dropping the sign here
  // gives a plain 0.
  if (whole.whole_.empty()) whole.negative_ = false;
  return whole;
}

std::strong_ordering Count::operator<=>(const Count& other) const {
  // Zero is never negative, so a difference in sign alone settles the order.
  if (negative_ != other.negative_)
    return negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
  // Without leading zeros the longer whole part is the greater; without
  // trailing zeros the fractions compare as texts.
  std::strong_ordering magnitude = whole_.size() <=> other.whole_.size();
  if (magnitude == 0) magnitude = whole_ <=> other.whole_;
  if (magnitude == 0) magnitude = fraction_ <=> other.fraction_;
  // Between two negatives the larger magnitude is the smaller count, so the order is reversed:
  // -2.5 < -0.5.
  return negative_ ? 0 <=> magnitude : magnitude;
}

std::string counted_text(std::string_view count) {
  Count value = Count::read(count);
  // A count with a fraction is counted through a double: "2.5" gives 3.5.
  if (!value.is_whole()) {
    double next = leading_number(count) + 1;
    // Only a fraction behind hundreds of digits is beyond a double.
    if (std::isfinite(next)) return count_text(next);
  }
  // Whole counts, and fractions too large for a double, gain exactly one: "99" becomes "100" and
  // "-1" becomes "0".
  value += Count::read("1");
  return value.text();
}

}  // namespace vk
