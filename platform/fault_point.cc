/*
 * Counts every file operation of the process in one plan that is read from the environment on
 * first use. When the count reaches the chosen number, the operation fails with the chosen errno,
 * either as a true result or as a thrown Fault, or the process is killed. Without VK_FAULT_POINTS
 * every function returns false or zero.
 */
#include "platform/fault_point.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/fault.h"

namespace vk {

#ifdef VK_FAULT_POINTS

namespace {

struct FaultPlan {
  // Operation numbers count from 1 and are compared with `count`.
  long fail_at = 0;  // 0: never
  long kill_at = 0;
  int err = EIO;
  bool short_write = false;
  long count = 0;
};

FaultPlan& plan() {
  // Built once; atol gives 0, which means never, for a variable that is not a number.
  static FaultPlan p = [] {
    FaultPlan q;
    if (const char* at = std::getenv("VKMENU_FAIL_AT")) q.fail_at = std::atol(at);
    if (const char* at = std::getenv("VKMENU_KILL_AT")) q.kill_at = std::atol(at);
    if (const char* file = std::getenv("VKMENU_OPS_FILE")) {
      // Static, so that the captureless atexit handler can reach the name.
      static std::string ops_file = file;
      std::atexit([] {
        if (FILE* f = std::fopen(ops_file.c_str(), "w")) {
          std::fprintf(f, "%ld\n", plan().count);
          std::fclose(f);
        }
      });
    }
    if (const char* with = std::getenv("VKMENU_FAIL_WITH")) {
      std::string w = with;
      // SHORT fails with ENOSPC, and the flag makes write_once write half the bytes first.
      q.err = w == "ENOSPC" ? ENOSPC : w == "EACCES" ? EACCES : w == "SHORT" ? ENOSPC : EIO;
      q.short_write = w == "SHORT";
    }
    return q;
  }();
  return p;
}

int code_of(int err) {
  return err == EACCES ? kAccessDenied : err == ENOSPC ? kDiskFull : kGeneralFailure;
}

}  // namespace

bool fault_point_fails(FaultSite) {
  FaultPlan& p = plan();
  ++p.count;
  // The kill is checked first. With VKMENU_FAIL_AT=3, only the third call returns true.
  if (p.kill_at != 0 && p.count == p.kill_at) ::kill(::getpid(), SIGKILL);
  if (p.fail_at == 0 || p.count != p.fail_at) return false;
  errno = p.err;
  return true;
}

void fault_point(FaultSite site) {
  if (fault_point_fails(site))
    throw Fault(code_of(plan().err), std::string("injected failure: ") + std::strerror(plan().err));
}

int fault_point_code() {
  return code_of(plan().err);
}

long fault_point_count() {
  return plan().count;
}

bool fault_point_short_write() {
  return plan().short_write;
}

#else  // the installed program: no fault points, no variables read

bool fault_point_fails(FaultSite) {
  return false;
}
void fault_point(FaultSite) {}
int fault_point_code() {
  return 0;
}
long fault_point_count() {
  return 0;
}
bool fault_point_short_write() {
  return false;
}

#endif

}  // namespace vk
