// Local date and time, and sleeping. The rest of the system never reads the
// C clock directly, so tests inject a FakeClock and whole runs can be given a
// shifted or sped-up clock with faketime.
#pragma once

#include <string>

namespace vk {

struct DateTime {
  int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  double seconds_since_midnight() const;
  std::string date_mmddyyyy() const;  // "07-04-1993"
  std::string time_hhmmss() const;    // "21:15:07"
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since midnight carry a fraction.
  virtual DateTime now() = 0;
  virtual double seconds_since_midnight() = 0;
  // Sleeps (never spins) for about the given seconds.
  virtual void sleep(double seconds) = 0;
  // Sleeps as sleep() does, but wakes as soon as the descriptor `fd` has
  // something to read; true when it has. With `fd` -1 it only sleeps.
  virtual bool sleep_until_readable(int fd, double seconds) = 0;
};

class SystemClock : public Clock {
 public:
  DateTime now() override;
  double seconds_since_midnight() override;
  void sleep(double seconds) override;
  bool sleep_until_readable(int fd, double seconds) override;
};

// A clock that stands still until told to move; sleep() moves it.
class FakeClock : public Clock {
 public:
  explicit FakeClock(DateTime start);
  DateTime now() override;
  double seconds_since_midnight() override;
  void sleep(double seconds) override;
  // Looks at `fd` without waiting: when it has nothing to read, the clock
  // moves on by the whole `seconds`.
  bool sleep_until_readable(int fd, double seconds) override;
  void advance(double seconds);
  double slept() const { return slept_; }

 private:
  DateTime base_;
  double offset_ = 0;  // seconds since base_
  double slept_ = 0;
};

// Returns after `seconds` of wall-clock time, keeping the midnight rule: a
// target past midnight first waits for the clock to pass midnight.
void timed_wait(Clock& clock, int seconds);

}  // namespace vk
