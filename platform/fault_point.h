// A fault point in every file operation, for tests that make the k-th file
// operation of a run fail. Set VKMENU_FAIL_AT=k and VKMENU_FAIL_WITH to one
// of EIO, ENOSPC, EACCES or SHORT (a short write); VKMENU_KILL_AT=k instead
// kills the process with SIGKILL there, as a node reset would.
// VKMENU_OPS_FILE=path writes the number of operations counted at exit.
// Unset, it does nothing. They exist only in builds made with
// VK_FAULT_POINTS (the test build); elsewhere every call does nothing and
// no variable is read.
#pragma once

namespace vk {

enum class FaultSite { Open, Read, Write, Sync, Copy, Delete };

// Counts one file operation; throws Fault when it is the one chosen to fail.
void fault_point(FaultSite site);
// Counts one operation of the copy; true when it is the one chosen to fail
// (errno is then set to the chosen error).
bool fault_point_fails(FaultSite site);
// True when the chosen failure is a short write: part of the bytes are
// written before the failure.
bool fault_point_short_write();
// The DOS code of the chosen error, for results that are codes.
int fault_point_code();
// Operations counted so far in this process.
long fault_point_count();

}  // namespace vk
