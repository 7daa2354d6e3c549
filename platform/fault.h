// The one fault type of the system. Every failing file operation, read past
// the end of a file or impossible text operation throws it; the dispatcher
// catches it once and takes the error exit.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vk {

// DOS-style error codes carried by faults and returned by the file copy.
enum DosError : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kTooLarge = 8,  // more than the program can hold ("insufficient memory")
  kWriteProtected = 19,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kDiskFull = 39,
  kReadPastEnd = 62,  // "read past end of file" in DOS BASIC terms
  kBadArgument = 5000,
  // The job cannot be done on this terminal (the editor without a terminal
  // it can draw on): it has drawn and written nothing, and the run ends
  // with the reason on standard error instead of the error exit.
  kRefused = 5001,
};

class Fault : public std::runtime_error {
 public:
  Fault(int dos_code, const std::string& message) : std::runtime_error(message), code_(dos_code) {}
  // A failed file operation: "<what> <file>: <reason>", the reason being the
  // host's own words ("No space left on device").
  Fault(int dos_code, std::string_view what, std::string_view file, std::string_view reason)
      : std::runtime_error(std::string(what) + " " + std::string(file) + ": " +
                           std::string(reason)),
        code_(dos_code),
        file_(file),
        reason_(reason) {}
  int code() const { return code_; }
  // The file the fault is about, and the host's reason; empty when not a file's fault.
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  int code_;
  std::string file_, reason_;
};

}  // namespace vk
