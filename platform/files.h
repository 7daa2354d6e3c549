// Share-aware files. The six open modes of the board keep their meaning;
// DOS sharing is emulated with non-blocking flock among every process that
// uses this layer, so a conflicting open fails at once with a sharing
// violation (code 32). Every failure throws Fault.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vk {

enum class OpenMode {
  WriteExclusive = 0,   // text, created or emptied; deny read and write
  ReadExclusive = 1,    // text, must exist; deny read and write
  AppendExclusive = 2,  // text, created if missing; deny read and write
  Binary = 3,           // bytes at any position, created if missing; deny read
  ReadShared = 4,       // text, must exist; deny none
  WriteShared = 5,      // text, created or emptied; deny none
  AppendPlain = 6,      // plain open for appending (no sharing mode), created if missing
  ReadPlain = 7,        // plain open for reading (no sharing mode), must exist
  WritePlain = 8,       // plain open for writing (no sharing mode), created or emptied
  BinaryPlain = 9,      // plain open for bytes at any position, created if missing
};

// An open file. Text reads end a line at CR LF, LF or CR; Ctrl-Z ends the
// text. Writes go out at once. Closing (or the destructor) releases the lock.
class File {
 public:
  // Opens `dos_path` in `mode`. Throws Fault: 2 missing file (read modes),
  // 3 missing directory, 5 permission, 32 sharing conflict.
  static File open(std::string_view dos_path, OpenMode mode);

  File(File&&) noexcept;
  File& operator=(File&&) noexcept;
  ~File();

  // True when no further text line can be read.
  bool at_end();
  // The next line without its end. Throws Fault when at the end.
  std::string read_line();
  // The same into `line`, reusing its storage: no allocation per line.
  void read_line(std::string& line);
  // The same without a copy: the view holds until the next read from the file.
  std::string_view read_line_view();
  // Writes the text followed by CR LF.
  void write_line(std::string_view text);
  // Writes the bytes as they are.
  void write(std::string_view bytes);
  // Binary access: size in bytes, and up to `n` bytes from `offset` (0-based).
  std::int64_t size();
  std::string read_at(std::int64_t offset, size_t n);
  // Writes out what is buffered; the file stays open and locked.
  void flush();
  // Flushes and releases; later use throws. Close a written file before
  // using what it holds: the destructor also closes, but cannot report a
  // failed write.
  void close();
  const std::string& host_path() const;

 private:
  struct Impl;
  explicit File(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// True when the file exists and can be opened for reading with deny-none
// sharing. Never throws. Every operation here takes the whole name, so a
// long name never names one file to one call and another to the next.
bool file_exists(std::string_view dos_path);

// Replaces `destination` whole with a copy of `source`, keeping the source's
// date and time: a temporary in the destination's directory, fsync, rename
// over the destination, fsync of the directory. Returns 0 on success or a DOS
// code (2 missing source or failed write, 3 missing directory, 5 permission,
// 32 lock conflict, 19 read-only file system, 31 I/O error). Never throws.
int copy_file(std::string_view source, std::string_view destination);

// Puts `source` in place of `destination` and erases the source, as a copy
// followed by an erase would, but without writing the bytes again: the
// source keeps its date and time, takes the destination's permissions, is
// synced and renamed over the destination, and the directory is synced.
// Across file systems it copies and erases. Returns 0 or a DOS code as
// copy_file does; on failure both files stay as they were. Never throws.
int move_file(std::string_view source, std::string_view destination);

// Replaces the file (or creates it) with exactly `bytes`, whole, in the way
// copy_file does. Throws Fault when it cannot; the file is then untouched.
void replace_file(std::string_view dos_path, std::string_view bytes);

// Erases the file. Throws Fault when it is missing or cannot be erased.
void delete_file(std::string_view dos_path);

}  // namespace vk
