// How the file layer meets the host's directories, which doors, the host
// program and other users write into: entries are opened without blocking
// and never through a symbolic link that someone else planted, and
// temporaries are made under names no other run and no planted entry can
// hold. Used by the files and the node lock; nothing above the platform.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace vk {

// Why an entry was not opened, beyond what errno says.
enum class Refusal {
  None,
  ForeignLink,  // a symbolic link that belongs to another user
  NotRegular,   // a directory, FIFO, device or socket
};

struct OpenedEntry {
  int fd = -1;  // the open file, or -1
  int err = 0;  // errno when fd is -1 and there is no refusal
  Refusal refusal = Refusal::None;
  struct stat st {};  // the open file's status (valid when fd >= 0, and the
                      // entry's own status for a refusal)
};

// True when a symbolic link owned by `owner` may be followed: it belongs to
// the user the program runs as, or to the superuser.
bool trusted_link_owner(uid_t owner);

// Opens `host` with `flags` (O_CLOEXEC and O_NONBLOCK added, so a FIFO never
// hangs the run), following a symbolic link only when its owner is trusted.
// The result is a regular file or a refusal; never throws.
OpenedEntry open_entry(const std::string& host, int flags, mode_t create_mode = 0666);

// What a refusal or errno says, for a message: "it is a symbolic link owned
// by another user (uid 1000)", "it is a FIFO, not a regular file", or
// strerror.
std::string entry_problem(const OpenedEntry& entry);

// Creates a new file with a unique name in the host directory `dir`, its
// name beginning with kTemporaryPrefix and holding `label`: exclusively
// (O_EXCL, never through a link), with the permissions a new file gets, and
// holding an exclusive flock so that no sweep takes it for a dead run's
// leftover. Fills `host` with its path. Returns the descriptor, or -1 with
// errno set.
int create_temporary(const std::string& dir, std::string_view label, std::string& host);

// Every temporary name begins with this; no DOS name can.
inline constexpr std::string_view kTemporaryPrefix = ".vk-";

// Erases from the host directory `dir` every temporary whose flock is free:
// left by a run that was killed. Runs once per directory per process; never
// throws.
void sweep_temporaries(const std::string& dir);

// The DOS error code of an errno value (2 file not found, 5 access denied,
// 32 sharing violation, ...).
int dos_code(int err);
// Throw the Fault of a failed `what` ("cannot open", "cannot read") on
// `dos_path`: from errno (a lock held elsewhere reads "in use by another
// node"), or from the entry's refusal.
[[noreturn]] void fail_errno(int err, const std::string& what, std::string_view dos_path);
[[noreturn]] void fail_entry(const OpenedEntry& e, const std::string& what,
                             std::string_view dos_path);

// Reads up to `n` bytes of the open file `fd` (named `dos_path` in
// messages) into `into`, through the fault point of a read and again when a
// signal cuts the read short: the bytes read, 0 at the end of the file.
// Throws Fault when the read fails.
size_t read_some(int fd, char* into, size_t n, std::string_view dos_path);

// The directory part of a host path ("/" for a file at the root, "." for a
// bare name).
std::string host_directory(const std::string& host);

}  // namespace vk
