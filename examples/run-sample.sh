#!/bin/sh
# Runs one door launch on a scratch copy of the sample board and prints the
# rebuilt menu picture. The checked-in board is never changed.
#
#   examples/run-sample.sh [path/to/vk-menu] [MENU LETTER NODE]
#
# Default: build/vk-menu of this repository, launch "SPACE A 1".
set -eu

here=$(cd "$(dirname "$0")" && pwd)
binary=${1:-"$here/../build/vk-menu"}
[ $# -gt 0 ] && shift
if [ $# -eq 0 ]; then set -- SPACE A 1; fi
menu=$(printf '%s' "$1" | tr '[:lower:]' '[:upper:]')

if [ ! -x "$binary" ]; then
  echo "vk-menu not found at $binary; build it first (cmake --build build)" >&2
  exit 1
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vk-sample.XXXXXX")
cp -R "$here/board/." "$scratch/"
echo "Sample board copied to $scratch"

# The board's configuration names drive C:, so C: is the scratch copy, and
# the program runs from the board's root, where VK-MENU.CFG lives.
(cd "$scratch" && VKMENU_DRIVE_C="$scratch" "$binary" "$@")

echo
echo "LIVECAT/$menu.ASC after the launch:"
iconv -f CP437 -t UTF-8 "$scratch/LIVECAT/$menu.ASC"
if [ -f "$scratch/LIVECAT/VK-MENU.ERR" ]; then
  echo
  echo "VK-MENU.ERR:"
  cat "$scratch/LIVECAT/VK-MENU.ERR"
fi
