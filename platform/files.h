// Share-aware files: ten open modes, the board's six (0 to 5) and four plain
// ones (6 to 9). DOS sharing is emulated with non-blocking flock among every
// process that uses this layer: modes 0 to 3 take an exclusive lock, every
// other mode a shared one, so a conflicting open fails at once with a
// sharing violation (code 32). Byte access (3) is therefore exclusive,
// stricter than DOS's deny-read. Every failure throws Fault.
//
// The board's directories are written by doors, the host and other users,
// so nothing found there is trusted: an open never blocks and gives only a
// regular file, a symbolic link is followed only when it belongs to the user
// the program runs as (or the superuser), reads and lines are bounded, and
// temporaries have unique names and are created exclusively.
//
// A job that only reads the board (the report) takes no lock of any kind:
// neither the node lock nor a sharing lock here. It reads through
// LineReader (line_reader.h), which opens without flock. That is safe
// because the storage files and VK-MENU.CFG are only ever replaced whole
// and the log only appended to, and it means no launch or bulletin run
// ever meets such a reader as a sharing conflict.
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
  Binary = 3,           // bytes at any position, created if missing; deny read and write
  ReadShared = 4,       // text, must exist; deny none
  WriteShared = 5,      // text, created or emptied; deny none
  AppendPlain = 6,      // appending, created if missing; deny none
  ReadPlain = 7,        // reading, must exist; deny none
  WritePlain = 8,       // writing, created or emptied; deny none
  BinaryPlain = 9,      // bytes at any position, created if missing; deny none
};

// The longest line a text read accepts; a longer one is a fault.
inline constexpr size_t kMaxLineBytes = 1 << 20;

// An open file. Text reads end a line at CR LF, LF or CR; Ctrl-Z ends the
// text. Writes are buffered; an appending file keeps its whole text until
// close() and writes it in one write, so a reader never sees part of it, and
// cuts the file back to its old length when that write fails. Closing
// releases the lock; the destructor releases it too but writes nothing, so
// only close() can report a failed write.
class File {
 public:
  // Opens `dos_path` in `mode`. With `max_bytes` set, a file larger than
  // that is refused. Throws Fault: 2 missing file (read modes), 3 missing
  // directory, 5 permission, a link of another user or not a regular file,
  // 32 sharing conflict, 8 too large.
  static File open(std::string_view dos_path, OpenMode mode, std::int64_t max_bytes = -1);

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
  // Writes out what is buffered (an appending file: nothing until close);
  // the file stays open and locked.
  void flush();
  // An appending file of fixed-size records that each end in `record_end`:
  // a partial record at its end (the length is no whole number of records
  // and the last bytes are not a record's end), left by a write a crash cut
  // short, is cut off so that the records after it stay in step.
  void drop_partial_record(size_t record_bytes, std::string_view record_end);
  // All the bytes of the file from its start.
  std::string read_all();
  // Flushes and releases; later use throws. Close a written file before
  // using what it holds: the destructor also closes, but cannot report a
  // failed write.
  void close();
  const std::string& host_path() const;

 private:
  friend class Replacement;
  struct Impl;
  File();
  explicit File(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Puts a finished file in place of another; copy_file and move_file have
// this form, and tests give their own.
using PlaceFile = int (*)(std::string_view source, std::string_view destination);

// True when the file exists and can be opened for reading with deny-none
// sharing. Never throws. Every operation here takes the whole name, so a
// long name never names one file to one call and another to the next.
bool file_exists(std::string_view dos_path);

// True when the name denotes an entry of its directory, whatever it is and
// whoever holds it: for a caller that must report an entry it cannot use
// instead of passing over it. Never throws.
bool entry_exists(std::string_view dos_path);

// True when the name denotes an entry of its directory by its own name,
// letters in any case, never by another entry's 8.3 form: "DORINFO1.DEF" is
// not "DORINFO12.DEF". Never throws.
bool entry_exists_by_full_name(std::string_view dos_path);

// The whole of a file named by a host path (a Linux path, as a host hands it
// to a door), read under the rules of every open: without blocking, a
// regular file only, a symbolic link only of the program's own user or the
// superuser, at most `max_bytes`. No sharing lock is taken: the host may
// hold the file. Throws Fault naming the path.
std::string read_host_file(std::string_view host_path, std::int64_t max_bytes);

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

// A new version of the file `destination` (a DOS path), written into a
// temporary with a unique name beside it, created exclusively and held
// locked. commit() puts it in place whole; a Replacement that is never
// committed erases its temporary. A destination that is a symbolic link of
// the program's own user is replaced at the link's target; another user's
// link, or an entry that is not a regular file, is refused.
class Replacement {
 public:
  // Throws Fault when the temporary cannot be made or the destination is refused.
  explicit Replacement(std::string_view destination);
  Replacement(Replacement&&) noexcept;
  ~Replacement();

  File& file() { return file_; }
  // The temporary's DOS path.
  const std::string& path() const { return path_; }
  // Writes out the temporary and puts it in place with `place` (move_file
  // unless told). Throws Fault naming the destination, with the host's
  // reason, when that fails; the destination then keeps what it held.
  void commit(PlaceFile place = move_file);
  // The same, returning 0 or the DOS code instead of throwing.
  int try_commit(PlaceFile place = move_file);

 private:
  std::string destination_, path_, host_;
  File file_;
};

// Replaces the file (or creates it) with exactly `bytes`, whole, in the way
// copy_file does. Throws Fault when it cannot; the file is then untouched.
void replace_file(std::string_view dos_path, std::string_view bytes);

// The same for a file named by a host path (a Linux path as a sysop types
// it, relative to the current directory or absolute), whose name is kept
// exactly as given. Throws Fault naming the path when it cannot; the file
// is then untouched.
void replace_host_file(std::string_view host_path, std::string_view bytes);

// Writes the bytes to the program's standard output. Throws Fault when the
// output cannot take them (a full disk, a closed pipe).
void write_standard_output(std::string_view bytes);

// Erases the file. Throws Fault when it is missing or cannot be erased.
void delete_file(std::string_view dos_path);

}  // namespace vk
