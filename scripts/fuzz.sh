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
status=0
for t in build-fuzz/fuzz/*_fuzz; do
  name=$(basename "$t")
  corpus="build-fuzz/corpus/${name%_fuzz}"
  mkdir -p "$corpus"
  echo "fuzz: $name for ${secs}s"
  if ! "$t" -max_total_time="$secs" -timeout=10 -rss_limit_mb=4096 -print_final_stats=0 "$corpus" \
       > "build-fuzz/$name.log" 2>&1; then
    echo "fuzz: $name FAILED"; tail -40 "build-fuzz/$name.log"; status=1
  fi
done
exit $status
