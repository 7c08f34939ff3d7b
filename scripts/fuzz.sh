#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs each for the given seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache.sh
secs="${1:-20}"
ls fuzz/*_fuzz.cpp >/dev/null 2>&1 || { echo "no fuzz targets"; exit 0; }
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVIDOMETR_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"
mkdir -p build-fuzz/corpus
if [ -x build-fuzz/fuzz/fuzz_seeds ]; then build-fuzz/fuzz/fuzz_seeds build-fuzz/corpus; fi
# The targets run side by side (each is one process), a few at a time: each may take up
# to its memory limit.
jobs=$(( $(nproc) / 2 )); [ "$jobs" -ge 1 ] || jobs=1; [ "$jobs" -le 4 ] || jobs=4
run_one() {
  t=$1; secs=$2
  name=$(basename "$t")
  corpus="build-fuzz/corpus/${name%_fuzz}"
  mkdir -p "$corpus"
  if "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 -print_final_stats=0 "$corpus" \
       > "build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name ran ${secs}s"
  else
    echo "fuzz: $name FAILED"; tail -40 "build-fuzz/$name.log"; return 1
  fi
}
export -f run_one
ls build-fuzz/fuzz/*_fuzz | xargs -P "$jobs" -I{} bash -c 'run_one "$1" "$2"' _ {} "$secs"
