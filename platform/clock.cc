#include "platform/clock.h"

#include <poll.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace vk {

double DateTime::seconds_since_midnight() const {
  return hour * 3600.0 + minute * 60.0 + second;
}

std::string DateTime::date_mmddyyyy() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month, day, year);
  return buf;
}

std::string DateTime::time_hhmmss() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hour, minute, second);
  return buf;
}

namespace {

DateTime from_tm(const struct tm& t) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

DateTime SystemClock::now() {
  time_t t = ::time(nullptr);
  struct tm local;
  ::localtime_r(&t, &local);
  return from_tm(local);
}

double SystemClock::seconds_since_midnight() {
  struct timespec ts;
  ::clock_gettime(CLOCK_REALTIME, &ts);
  struct tm local;
  ::localtime_r(&ts.tv_sec, &local);
  return from_tm(local).seconds_since_midnight() + ts.tv_nsec / 1e9;
}

void SystemClock::sleep(double seconds) {
  if (seconds <= 0) return;
  struct timespec req;
  req.tv_sec = static_cast<time_t>(seconds);
  req.tv_nsec = static_cast<long>((seconds - req.tv_sec) * 1e9);
  while (::nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}

namespace {

bool readable(int fd, double seconds) {
  struct pollfd p = {fd, POLLIN, 0};
  int ms = static_cast<int>(std::ceil(seconds * 1000));
  int n;
  while ((n = ::poll(&p, 1, ms)) < 0 && errno == EINTR) {
  }
  return n > 0;
}

}  // namespace

bool SystemClock::sleep_until_readable(int fd, double seconds) {
  if (fd < 0) {
    sleep(seconds);
    return false;
  }
  return seconds > 0 && readable(fd, seconds);
}

FakeClock::FakeClock(DateTime start) : base_(start) {}

DateTime FakeClock::now() {
  struct tm t = {};
  t.tm_year = base_.year - 1900;
  t.tm_mon = base_.month - 1;
  t.tm_mday = base_.day;
  t.tm_hour = base_.hour;
  t.tm_min = base_.minute;
  t.tm_sec = base_.second + static_cast<int>(std::floor(offset_));
  t.tm_isdst = 0;
  ::timegm(&t);  // normalises the fields
  return from_tm(t);
}

double FakeClock::seconds_since_midnight() {
  return now().seconds_since_midnight() + (offset_ - std::floor(offset_));
}

void FakeClock::sleep(double seconds) {
  if (seconds <= 0) return;
  offset_ += seconds;
  slept_ += seconds;
}

bool FakeClock::sleep_until_readable(int fd, double seconds) {
  if (fd >= 0 && readable(fd, 0)) return true;
  sleep(seconds);
  return false;
}

void FakeClock::advance(double seconds) {
  offset_ += seconds;
}

std::int64_t day_number(int year, int month, int day) {
  // Counted from 1 March, so that the leap day ends its year.
  const std::int64_t y = year - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t year_of_era = y - era * 400;
  const std::int64_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t day_of_era =
      year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

DateTime date_of_day(std::int64_t day) {
  const std::int64_t z = day + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t day_of_era = z - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t mp = (5 * day_of_year + 2) / 153;
  DateTime date;
  date.day = static_cast<int>(day_of_year - (153 * mp + 2) / 5 + 1);
  date.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  date.year = static_cast<int>(year_of_era + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

int days_in_month(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int weekday(std::int64_t day) {
  // 1970-01-01 was a Thursday.
  return static_cast<int>(((day % 7) + 7 + 4) % 7);
}

std::string iso_date(std::int64_t day) {
  const DateTime d = date_of_day(day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
  return buf;
}

std::optional<std::int64_t> read_iso_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int value[3] = {0, 0, 0};
  const size_t starts[3] = {0, 5, 8}, widths[3] = {4, 2, 2};
  for (int f = 0; f < 3; ++f) {
    for (size_t i = starts[f]; i < starts[f] + widths[f]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      value[f] = value[f] * 10 + (text[i] - '0');
    }
  }
  if (value[2] < 1 || value[2] > days_in_month(value[0], value[1])) return std::nullopt;
  return day_number(value[0], value[1], value[2]);
}

void timed_wait(Clock& clock, int seconds) {
  if (seconds <= 0) return;
  double target = clock.seconds_since_midnight() + seconds;
  if (target >= 86400) {
    target -= 86400;
    // Wait for midnight to pass: the clock reads more than the target until then.
    for (double t = clock.seconds_since_midnight(); t > target; t = clock.seconds_since_midnight())
      clock.sleep(86400 - t + 0.001);
  }
  for (double t = clock.seconds_since_midnight(); t < target; t = clock.seconds_since_midnight())
    clock.sleep(target - t);
}

}  // namespace vk
