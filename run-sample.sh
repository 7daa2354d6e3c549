#!/bin/sh
# Builds vk-menu and runs a door launch on a scratch copy of the sample board.
set -e
cd "$(dirname "$0")"
tools/need-packages g++ cmake ninja-build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target vk-menu
exec examples/run-sample.sh "$PWD/build/vk-menu" "$@"
