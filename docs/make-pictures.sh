#!/bin/sh
# Makes the pictures of the manual, docs/pictures/*.png, from a scratch copy
# of the sample board in examples/board: a menu after its first launch and
# after several, the statistics bulletin and the usage history after /B, a
# hello screen, the settings screen of the configuration editor, and a
# week's report as a bulletin and as a web page (desktop and phone).
#
#   docs/make-pictures.sh [path/to/vk-menu]
#
# Default binary: build/vk-menu of this repository. Needs ansilove, faketime,
# tmux, python3 and chromium (the Debian packages of the same names).
# The sample board itself is never changed. Dates are fixed with faketime,
# so the pictures come out the same on every run.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
binary=${1:-"$repo/build/vk-menu"}
out="$here/pictures"

for tool in ansilove faketime tmux python3 chromium; do
  command -v "$tool" >/dev/null 2>&1 || { echo "make-pictures: $tool is needed" >&2; exit 1; }
done
if [ ! -x "$binary" ]; then
  echo "make-pictures: vk-menu not found at $binary; build it first (cmake --build build)" >&2
  exit 1
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vk-pictures.XXXXXX")
session="vk-pictures-$$"
cleanup() {
  tmux -L "$session" kill-server 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP
cp -R "$repo/examples/board/." "$scratch/"
mkdir -p "$out"

# The sample configuration names drive C:, and VK-MENU.CFG lives in the
# board's root, so the root is both drive C: and the current directory.
export VKMENU_DRIVE_C="$scratch"
cd "$scratch"
transcript="$scratch/transcript.txt"

# The caller on a node is whoever the host last wrote into the node's drop
# file: line 10 of DOOR.SYS, or line 2 of SFDOORS.DAT (lines end in CR LF).
set_caller() {
  node_dir=$(find "$scratch" -maxdepth 1 -type d -iname "NODE$1" | head -n 1)
  if [ -f "$node_dir/DOOR.SYS" ]; then
    sed -i "10s/.*/$2\r/" "$node_dir/DOOR.SYS"
  else
    sed -i "2s/.*/$2\r/" "$node_dir/SFDOORS.DAT"
  fi
}

# run WHEN ARGS...: one run of vk-menu at a fixed date and time. A run that
# leaves an entry in the error log stops the script.
run() {
  when=$1
  shift
  faketime -f "@$when x20" "$binary" "$@" >>"$transcript" 2>&1
  if [ -n "$(find "$scratch" -maxdepth 2 -iname VK-MENU.ERR)" ]; then
    echo "make-pictures: vk-menu $* failed:" >&2
    cat "$(find "$scratch" -maxdepth 2 -iname VK-MENU.ERR | head -n 1)" >&2
    tail -n 5 "$transcript" >&2
    exit 1
  fi
}

# launch WHEN NODE CALLER MENU LETTER: a caller starts a door.
launch() {
  set_caller "$2" "$3"
  run "$1" "$4" "$5" "$2"
}

# The file the sample board names under a DOS path (any letter case).
board_file() {
  find "$scratch" -ipath "$scratch/$1" | head -n 1
}

render() {
  src=$(board_file "$1")
  [ -n "$src" ] || { echo "make-pictures: $1 was not written" >&2; exit 1; }
  ansilove -q -t ans -o "$out/$2" "$src"
  echo "docs/pictures/$2 from $1"
}

# 1. The first launch of the evening, then the menu as LiveCat shows it.
launch "2026-07-04 19:02:00" 1 "Marlow Finch" SPACE A
render LIVECAT/SPACE.SCR menu-before.png

# 2. An evening of play on both nodes and both menus.
launch "2026-07-04 19:20:00" 2 "Wren Aldous" SPACE C
launch "2026-07-04 19:41:00" 1 "Ivy Calder" FANTASY A
launch "2026-07-04 20:03:00" 2 "Otto Brandt" SPACE B
launch "2026-07-04 20:15:00" 1 "Marlow Finch" SPACE C
launch "2026-07-04 20:31:00" 2 "Ivy Calder" SPACE A
launch "2026-07-04 20:47:00" 1 "Tobin Kestrelby" SPACE D
launch "2026-07-04 20:58:00" 2 "Wren Aldous" FANTASY B
launch "2026-07-04 21:06:00" 1 "Otto Brandt" SPACE E
set_caller 2 "Marlow Finch"
run "2026-07-04 21:10:00" /SPECIAL "[TRADE WARS]" 2
launch "2026-07-04 21:15:00" 1 "Ivy Calder" SPACE A
render LIVECAT/SPACE.SCR menu-after.png
render DISP/HELLO1.BBS hello-report.png

# 3. The nightly bulletins, coloured.
run "2026-07-05 04:05:00" /B
render BULL/BULL12.BBS stat-bulletin.png
render BULL/BULL50.BBS usage-history.png

# 4. A week of play after the bulletins, then the week's report as the
#    bulletin callers see and as the page the board's web server publishes.
launch "2026-07-06 18:40:00" 1 "Wren Aldous" SPACE A
launch "2026-07-06 20:05:00" 2 "Marlow Finch" FANTASY A
launch "2026-07-07 19:12:00" 1 "Ivy Calder" SPACE C
launch "2026-07-08 21:30:00" 2 "Otto Brandt" SPACE A
launch "2026-07-08 22:02:00" 1 "Wren Aldous" SPACE B
launch "2026-07-09 17:45:00" 2 "Ivy Calder" FANTASY B
launch "2026-07-10 20:20:00" 1 "Marlow Finch" SPACE A
launch "2026-07-10 21:48:00" 2 "Tobin Kestrelby" SPACE C
launch "2026-07-11 19:05:00" 1 "Otto Brandt" FANTASY A
launch "2026-07-11 20:33:00" 2 "Ivy Calder" SPACE A
set_caller 1 "Wren Aldous"
run "2026-07-11 21:00:00" /SPECIAL "[TRADE WARS]" 1
run "2026-07-11 23:55:00" --report --days 7 --format ans --output "$scratch/WEEK.ANS"
ansilove -q -t ans -o "$out/report-ans.png" "$scratch/WEEK.ANS"
echo "docs/pictures/report-ans.png from --report --format ans"
run "2026-07-11 23:55:00" --report --days 7 --format html --output "$scratch/week.html"
for shot in html:1100,1500 phone:390,1500; do
  chromium --headless --no-sandbox --disable-gpu --no-first-run --hide-scrollbars \
    --proxy-server=127.0.0.1:9 --user-data-dir="$scratch/chromium" \
    --window-size="${shot#*:}" --screenshot="$out/report-${shot%%:*}.png" \
    "file://$scratch/week.html" >/dev/null 2>&1
  echo "docs/pictures/report-${shot%%:*}.png from --report --format html"
done

# 5. The settings screen of the configuration editor (/O), captured from an
#    80x25 terminal. tmux gives the screen as UTF-8 text with colour
#    sequences of its own choosing (such as 107 for a bright background);
#    ansilove reads code page 437 with classic colour sequences, a bright
#    background being "blink" in iCE colour mode.
#    The editor runs in a tmux server of its own, so no session of yours is
#    touched.
tmux -L "$session" -u -f /dev/null new-session -d -s editor -x 80 -y 25 \
  "cd '$scratch' && LANG=C.UTF-8 VKMENU_DRIVE_C='$scratch' '$binary' /O; sleep 30"
tries=0
until tmux -L "$session" capture-pane -t editor -p | grep -q "SYSOP Alias Name"; do
  tries=$((tries + 1))
  [ "$tries" -lt 50 ] || { echo "make-pictures: the editor screen did not appear" >&2; exit 1; }
  sleep 0.2
done
sleep 1  # the field area is painted after the labels
tmux -L "$session" capture-pane -t editor -e -p >"$scratch/editor.utf8"
tmux -L "$session" kill-server
python3 - "$scratch/editor.utf8" "$scratch/EDITOR.ANS" <<'PY'
import re, sys

fg, bg, bright_fg, bright_bg = 7, 0, False, False

def classic(match):
    global fg, bg, bright_fg, bright_bg
    for p in (int(x) if x else 0 for x in match.group(1).split(";")):
        if p == 0:
            fg, bg, bright_fg, bright_bg = 7, 0, False, False
        elif p == 1:
            bright_fg = True
        elif p == 22:
            bright_fg = False
        elif p == 5:
            bright_bg = True
        elif p == 25:
            bright_bg = False
        elif 30 <= p <= 37:
            fg = p - 30
        elif p == 39:
            fg = 7
        elif 40 <= p <= 47:
            bg, bright_bg = p - 40, False
        elif p == 49:
            bg, bright_bg = 0, False
        elif 90 <= p <= 97:
            fg, bright_fg = p - 90, True
        elif 100 <= p <= 107:
            bg, bright_bg = p - 100, True
    return "\x1b[0;%s%s3%d;4%dm" % ("1;" if bright_fg else "", "5;" if bright_bg else "", fg, bg)

text = open(sys.argv[1], encoding="utf-8").read()
text = re.sub(r"\x1b\[([0-9;]*)m", classic, text)
text = re.sub(r"\x1b\[[0-9;?]*[A-Za-ln-z]", "", text)  # anything but colours
lines = text.split("\n")
while lines and lines[-1] == "":
    lines.pop()
open(sys.argv[2], "wb").write("\r\n".join(lines).encode("cp437", "replace") + b"\r\n")
PY
ansilove -q -i -t ans -o "$out/config-editor.png" "$scratch/EDITOR.ANS"
echo "docs/pictures/config-editor.png from the /O settings screen"
