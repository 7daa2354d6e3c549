/*
 * Implements the two clocks. SystemClock reads local time with localtime_r, takes the fraction of
 * a second from clock_gettime, sleeps with nanosleep and waits on a descriptor with poll.
 * FakeClock keeps a start time plus an offset in seconds that only sleep() and advance() move, and
 * timegm carries the seconds into minutes, days and months. timed_wait works on either clock
 * through seconds_since_midnight and sleep.
 */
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

// struct tm counts years from 1900 and months from 0.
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
  // The whole seconds and the fraction come from the same clock_gettime reading, so they belong
  // together.
  return from_tm(local).seconds_since_midnight() + ts.tv_nsec / 1e9;
}

void SystemClock::sleep(double seconds) {
  if (seconds <= 0) return;
  struct timespec req;
  req.tv_sec = static_cast<time_t>(seconds);
  // 1.25 s splits into 1 s and 250000000 ns. After an interruption, nanosleep has stored the time
  // still left in req, so the retry sleeps only that.
  req.tv_nsec = static_cast<long>((seconds - req.tv_sec) * 1e9);
  while (::nanosleep(&req, &req) != 0 && errno == EINTR) {
  }
}

namespace {

bool readable(int fd, double seconds) {
  struct pollfd p = {fd, POLLIN, 0};
  // Rounded up, so a short wait such as 0.0001 s polls for 1 ms instead of returning at once.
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
  // Only whole seconds of the offset go into tm_sec. From 23:59:59, an offset of 2 gives tm_sec
  // 61, which timegm turns into 00:00:01 of the next day; timegm works in UTC, so no
  // daylight-saving shift enters.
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
  // advance() moves the clock without adding to slept_, so slept() counts sleeping alone.
  slept_ += seconds;
}

bool FakeClock::sleep_until_readable(int fd, double seconds) {
  // Polls with a zero timeout, so a readable descriptor returns true at once and the clock does
  // not move.
  if (fd >= 0 && readable(fd, 0)) return true;
  sleep(seconds);
  return false;
}

void FakeClock::advance(double seconds) {
  offset_ += seconds;
}

void timed_wait(Clock& clock, int seconds) {
  if (seconds <= 0) return;
  double target = clock.seconds_since_midnight() + seconds;
  // From 23:59:59 (86399), a wait of 2 gives target 86401, which wraps to 1. The first loop sleeps
  // 1.001 s to just past midnight, then the second sleeps about 0.999 s. Without the wrap, the
  // reading restarts at 0 and never reaches 86401.
  if (target >= 86400) {
    target -= 86400;
    // Wait for midnight to pass: the clock reads more than the target until then.
    for (double t = clock.seconds_since_midnight(); t > target; t = clock.seconds_since_midnight())
      clock.sleep(86400 - t + 0.001);
  }
  // Re-reads the clock after each sleep, since a sleep may end short of the target.
  for (double t = clock.seconds_since_midnight(); t < target; t = clock.seconds_since_midnight())
    clock.sleep(target - t);
}

}  // namespace vk
