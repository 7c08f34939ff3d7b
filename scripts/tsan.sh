#!/usr/bin/env bash
# Builds the tests that run worker threads (tests/CMakeLists.txt: VIDOMETR_TSAN_TESTS) with
# ThreadSanitizer in build-tsan/ and runs them, each GUI test on an X server of its own. Any
# report not suppressed by tests/tsan.supp (accesses inside the system's libraries only)
# fails its test. Only the libraries those tests link are built: no program, no vmdump, no
# icons, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache.sh
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=0 ignore_noninstrumented_modules=1 exitcode=66 second_deadlock_stack=1 report_signal_unsafe=0 history_size=4"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIDOMETR_TSAN=ON -DVIDOMETR_BENCH=OFF \
  >/dev/null
cmake --build build-tsan -j"${TSAN_JOBS:-$(nproc)}"
unset DISPLAY QT_QPA_PLATFORM
(cd build-tsan && ctest --output-on-failure -L tsan -j"${TSAN_JOBS:-$(nproc)}" --timeout 900)
