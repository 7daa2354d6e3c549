#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "platform/fault.h"
#include "platform/host_files.h"

namespace vk {

namespace {

char upper_char(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper_text(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), upper_char);
  return out;
}

std::string drop_trailing_blanks(std::string_view s) {
  size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// True when `host` is a directory, reached through a symbolic link only
// when the link's owner is trusted; another user's link on the way is a
// fault naming it, as such a link to a file is.
bool is_directory(const std::string& host, std::string_view dos_path) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    if (!trusted_link_owner(st.st_uid))
      throw Fault(kAccessDenied, "cannot use the path", dos_path,
                  host + " is a symbolic link owned by another user (uid " +
                      std::to_string(st.st_uid) + "), which is not followed");
    if (::stat(host.c_str(), &st) != 0) return false;
  }
  return S_ISDIR(st.st_mode);
}

// The directory's entries in the order the file system gives them.
std::vector<std::string> list_directory(const std::string& host) {
  std::vector<std::string> entries;
  if (DIR* dir = ::opendir(host.c_str())) {
    while (dirent* e = ::readdir(dir)) {
      std::string_view name = e->d_name;
      if (name != "." && name != "..") entries.emplace_back(name);
    }
    ::closedir(dir);
  }
  return entries;
}

// `entry` equals `capitals` (already in capitals) but for the case of its letters.
bool equal_ignoring_case(std::string_view entry, std::string_view capitals) {
  if (entry.size() != capitals.size()) return false;
  for (size_t i = 0; i < entry.size(); ++i)
    if (upper_char(entry[i]) != capitals[i]) return false;
  return true;
}

std::string join(const std::string& dir, const std::string& name) {
  return dir == "/" ? "/" + name : dir + "/" + name;
}

// The host directory of every drive, read from the VKMENU_DRIVE_<letter>
// variables in one pass over the environment; empty for a drive with no
// disk. C: is the host's / unless its variable says otherwise.
using DriveRoots = std::array<std::string, 26>;

DriveRoots drive_roots() {
  constexpr std::string_view kPrefix = "VKMENU_DRIVE_";
  DriveRoots roots;
  std::array<bool, 26> seen{};
  for (char** env = environ; *env; ++env) {
    std::string_view var = *env;
    if (!var.starts_with(kPrefix) || var.size() < kPrefix.size() + 2 ||
        var[kPrefix.size() + 1] != '=')
      continue;
    char letter = var[kPrefix.size()];
    if (letter < 'A' || letter > 'Z' || seen[letter - 'A']) continue;
    seen[letter - 'A'] = true;  // the first definition counts, as with getenv
    std::string r(var.substr(kPrefix.size() + 2));
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    roots[letter - 'A'] = r;
  }
  if (!seen['C' - 'A'] || roots['C' - 'A'].empty()) roots['C' - 'A'] = "/";
  return roots;
}

std::string current_directory() {
  char buf[4096];
  if (!::getcwd(buf, sizeof buf)) throw Fault(kPathNotFound, "cannot read the current directory");
  return buf;
}

bool under(const std::string& path, const std::string& root) {
  if (root == "/") return true;
  return path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// The drive whose root holds `cwd` (the longest match), else C:.
char current_drive(const std::string& cwd, const DriveRoots& roots) {
  char best = 'C';
  size_t best_len = 0;
  bool found = false;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string& root = roots[letter - 'A'];
    if (root.empty() || !under(cwd, root)) continue;
    size_t len = root == "/" ? 0 : root.size();
    if (!found || len > best_len) best = letter, best_len = len, found = true;
  }
  return best;
}

// Host path components below `root` of the directory `path` (which lies under it).
std::vector<std::string> components_below(const std::string& path, const std::string& root) {
  std::vector<std::string> parts;
  std::string rest = root == "/" ? path : path.substr(root.size());
  size_t pos = 0;
  while (pos < rest.size()) {
    size_t next = rest.find('/', pos);
    if (next == std::string::npos) next = rest.size();
    if (next > pos) parts.push_back(rest.substr(pos, next - pos));
    pos = next + 1;
  }
  return parts;
}

// True when every component but the last names a directory under the host's /.
bool host_directory_exists(const std::vector<std::string>& components) {
  if (components.size() < 2) return false;
  std::string host = "/";
  for (size_t i = 0; i + 1 < components.size(); ++i) {
    if (components[i] == "." || components[i] == "..") return false;
    std::string found = match_component(components[i], list_directory(host));
    if (found.empty() || !is_directory(join(host, found), "")) return false;
    host = join(host, found);
  }
  return true;
}

}  // namespace

std::string dos_form(std::string_view component) {
  std::string name = drop_trailing_blanks(component);
  if (name == "." || name == "..") return name;
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  ext = ext.substr(0, ext.find('.'));
  std::string out = upper_text(base.substr(0, 8));
  if (dot != std::string::npos) out += "." + upper_text(ext.substr(0, 3));
  return out;
}

DosPathParts split_dos_path(std::string_view path) {
  DosPathParts parts;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    parts.drive = upper_char(path[0]);
    path.remove_prefix(2);
  }
  if (!path.empty() && (path[0] == '\\' || path[0] == '/')) parts.rooted = true;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t next = path.find_first_of("\\/", pos);
    if (next == std::string_view::npos) next = path.size();
    std::string part = drop_trailing_blanks(path.substr(pos, next - pos));
    if (!part.empty()) parts.components.push_back(part);
    pos = next + 1;
  }
  return parts;
}

std::string match_component(std::string_view component, const std::vector<std::string>& entries) {
  std::string name = drop_trailing_blanks(component);
  std::string wanted = upper_text(name);
  std::string short_form = dos_form(name);
  const std::string* by_case = nullptr;
  const std::string* by_short_form = nullptr;
  for (const std::string& e : entries) {
    if (e == name) return e;
    if (equal_ignoring_case(e, wanted)) {
      if (!by_case || e < *by_case) by_case = &e;
      continue;
    }
    // The 8.3 form of a name is empty or begins with its first letter in
    // capitals, so most entries are passed over without building it.
    if (by_case || (by_short_form && *by_short_form < e)) continue;
    if (!e.empty() && !short_form.empty() && upper_char(e[0]) != short_form[0]) continue;
    if (dos_form(e) == short_form) by_short_form = &e;
  }
  if (by_case) return *by_case;
  return by_short_form ? *by_short_form : "";
}

bool drive_has_disk(char letter) {
  char capital = upper_char(letter);
  if (capital < 'A' || capital > 'Z') return false;
  return !drive_roots()[capital - 'A'].empty();
}

HostPath resolve_dos_path(std::string_view dos_path) {
  DosPathParts parts = split_dos_path(dos_path);
  std::string cwd = current_directory();
  DriveRoots roots = drive_roots();
  char here = current_drive(cwd, roots);
  char drive = parts.drive ? parts.drive : here;
  std::string root = roots[drive - 'A'];
  if (root.empty())
    throw Fault(kPathNotFound, "drive " + std::string(1, drive) +
                                   ": has no disk (set VKMENU_DRIVE_" + std::string(1, drive) +
                                   ")");

  // Start from the drive root or the current directory; ".." never leaves the drive.
  std::vector<std::string> stack;
  std::string base = root;
  // A Linux path written into the configuration ("/srv/bbs/livecat") names
  // the host directory itself when that directory exists.
  if (!parts.drive && !dos_path.empty() && dos_path[0] == '/' && root != "/" &&
      host_directory_exists(parts.components))
    base = "/";
  if (base == root && !parts.rooted && drive == here) {
    if (under(cwd, root))
      stack = components_below(cwd, root);
    else
      base = cwd;
  }
  for (const std::string& c : parts.components) {
    if (c == ".") continue;
    if (c == "..") {
      if (!stack.empty()) stack.pop_back();
      continue;
    }
    stack.push_back(c);
  }

  // Walk the directories on the host, matching each DOS component.
  HostPath result;
  std::string host = base;
  for (size_t i = 0; i < stack.size(); ++i) {
    bool last = i + 1 == stack.size();
    std::string exact = drop_trailing_blanks(stack[i]);
    struct stat st;
    // A directory spelt as it is on disk is the common case: one call.
    if (!last && is_directory(join(host, exact), dos_path)) {
      host = join(host, exact);
      continue;
    }
    // The capital form is the first case-insensitive match a listing would
    // give, so trying it first changes no result and spares the listing.
    std::string capital = upper_text(exact);
    std::string found = ::lstat(join(host, exact).c_str(), &st) == 0 ? exact
                        : capital != exact && ::lstat(join(host, capital).c_str(), &st) == 0
                            ? capital
                            : match_component(stack[i], list_directory(host));
    if (!last) {
      if (found.empty() || !is_directory(join(host, found), dos_path))
        throw Fault(kPathNotFound, "path not found: " + std::string(dos_path) + " (no directory " +
                                       join(host, stack[i]) + ")");
      host = join(host, found);
      continue;
    }
    result.exists = !found.empty();
    host = join(host, found.empty() ? dos_form(stack[i]) : found);
  }
  result.host = host;
  return result;
}

}  // namespace vk
