#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: each GUI test on an X
# server of its own (tests/run_on_own_display.sh), the others headless; the tests that run
# worker threads again under ThreadSanitizer; then each fuzz target for a short bounded
# time on a seed corpus from the fixture builders.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# No test uses a display it did not start itself: the GUI tests' launcher sets the display
# and the platform, and whatever else paints does so offscreen.
unset DISPLAY QT_QPA_PLATFORM
(cd build && ctest --output-on-failure -j"${TEST_JOBS:-$(nproc)}" --timeout 600)
# Again in the users' locale, whose decimal comma must reach no file: every model and vmdump
# test and the windows that write files (the label "gui_czech", tests/CMakeLists.txt).
(cd build && LC_ALL=cs_CZ.UTF-8 ctest -L '^(model|gui_czech)$' --output-on-failure -j"${TEST_JOBS:-$(nproc)}" --timeout 600)
bash scripts/tsan.sh
bash scripts/asan.sh
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
