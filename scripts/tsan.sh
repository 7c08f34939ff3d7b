#!/usr/bin/env bash
# Builds the tests that run worker threads (tests/CMakeLists.txt: VIDOMETR_TSAN_TESTS) with
# ThreadSanitizer in build-tsan/ and runs them under Xvfb. Any report not suppressed by
# tests/tsan.supp (accesses inside the system's libraries only) fails its test. Only the
# libraries those tests link are built: no program, no vmdump, no icons, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache.sh
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=0 ignore_noninstrumented_modules=1 exitcode=66 second_deadlock_stack=1 report_signal_unsafe=0 history_size=4"
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIDOMETR_TSAN=ON -DVIDOMETR_BENCH=OFF \
  >/dev/null
cmake --build build-tsan -j"${TSAN_JOBS:-$(nproc)}"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
(cd build-tsan && xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" \
  ctest --output-on-failure -L tsan -j"${TSAN_JOBS:-$(nproc)}" --timeout 900)
