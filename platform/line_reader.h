// A file read once from its start, line by line, without any lock: for a
// reader that must never stand in the way of the runs that take locks.
// That is safe only for files whose writers replace them whole or append
// whole records (the storage files, the log, VK-MENU.CFG): the reader keeps
// the file it opened, so it sees one version from start to end, and at
// worst the last bytes of an append still under way.
//
// The entry is opened under the rules of every open (files.h): without
// blocking, a regular file only, a symbolic link only of the program's own
// user or the superuser. Memory stays bounded whatever the file's length:
// one buffer, and lines longer than the bound are cut.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vk {

// Whether a Ctrl-Z (26) ends the text, as in a DOS text file, or is a byte
// like any other (a log whose records must all be reached).
enum class CtrlZ { EndsText, IsText };

class LineReader {
 public:
  struct Options {
    CtrlZ ctrl_z = CtrlZ::EndsText;
    // Longer lines are cut to this many bytes (see Line::cut).
    size_t max_line = kMaxLineBytes;
    // A larger file is refused at the open; negative: any size.
    std::int64_t max_bytes = -1;
  };

  // Opens `dos_path` for reading and takes no lock. Throws Fault: 2 missing
  // file, 3 missing directory, 5 permission or an entry refused (another
  // user's link, not a regular file), 8 larger than max_bytes.
  static LineReader open(std::string_view dos_path, Options options);
  static LineReader open(std::string_view dos_path) { return open(dos_path, Options()); }

  LineReader(LineReader&&) noexcept;
  LineReader& operator=(LineReader&&) noexcept;
  ~LineReader();

  struct Line {
    std::string_view text;  // without its end; at most max_line bytes
    bool ended = false;     // a line end followed it (CR LF, LF, CR, or a Ctrl-Z
                            // that ends the text); false for the file's last bytes
    bool cut = false;       // the line was longer than max_line; the rest was passed over
  };

  // The next line; false at the end of the text. The text stays valid until
  // the next call. Throws Fault when the file cannot be read.
  bool next(Line& line);

  // The lines that follow, as many as fit in `lines` and are already read
  // ahead, all of them valid together until the next call: at least one
  // unless the text has ended (then 0). A line cut short comes last.
  std::size_t next_lines(std::span<Line> lines);

 private:
  struct Impl;
  explicit LineReader(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vk
