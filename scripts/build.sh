#!/usr/bin/env bash
# Configures build/ and builds the given targets, or without any the program, its tools
# and the tests (the benchmarks are built by scripts/bench.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j"$(nproc)" --target "$@"
else
  cmake --build build -j"$(nproc)"
fi
