#!/bin/sh
# Builds vk-menu with the sanitizers and runs every test.
set -e
cd "$(dirname "$0")"
tools/need-packages g++ cmake ninja-build libgtest-dev faketime util-linux logrotate chromium
cmake -S . -B build-test -G Ninja -DVK_TESTS=ON -DVK_SANITIZE=ON -DVK_FAULT_POINTS=ON \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)" "$@"
