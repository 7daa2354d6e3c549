// The one fault type of the system. Every failing file operation, read past
// the end of a file or impossible text operation throws it; the dispatcher
// catches it once and takes the error exit.
#pragma once

#include <stdexcept>
#include <string>

namespace vk {

// DOS-style error codes carried by faults and returned by the file copy.
enum DosError : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kWriteProtected = 19,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kReadPastEnd = 62,  // "read past end of file" in DOS BASIC terms
  kBadArgument = 5000,
};

class Fault : public std::runtime_error {
 public:
  Fault(int dos_code, const std::string& message) : std::runtime_error(message), code_(dos_code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace vk
