#!/usr/bin/env bash
# Builds the program, vmdump and the GUI tests that open and close the windows and dialogs
# (tests/CMakeLists.txt: VIDOMETR_ASAN_TESTS) with AddressSanitizer in build-asan/ and runs
# them (ctest label "asan"), each on an X server of its own: a window or dialog freed
# twice, a stack object deleted by its parent, a use after free or an overflow stops its
# test with the checker's report. No benchmarks, no model tests. Leaks are not reported:
# the system's libraries (fontconfig, Mesa, Qt's plugins) keep memory to the end by design.
# An allocation beyond the memory gives null (std::bad_alloc), as without the checker.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ccache.sh
export ASAN_OPTIONS="detect_leaks=0 check_initialization_order=1 allocator_may_return_null=1 handle_abort=1"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIDOMETR_ASAN=ON -DVIDOMETR_BENCH=OFF \
  >/dev/null
cmake --build build-asan -j"${ASAN_JOBS:-$(nproc)}"
unset DISPLAY QT_QPA_PLATFORM
(cd build-asan && ctest --output-on-failure -L asan -j"${ASAN_JOBS:-$(nproc)}" --timeout 900)
