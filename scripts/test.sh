#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite: the tests under Xvfb,
# the tests that run worker threads again under ThreadSanitizer, then each fuzz target
# for a short bounded time on a seed corpus from the fixture builders.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
(cd build && xvfb-run -a -s "-screen 0 1920x1080x24 -noreset" ctest --output-on-failure -j"$(nproc)" --timeout 600)
bash scripts/tsan.sh
bash scripts/fuzz.sh "${FUZZ_SECONDS:-20}"
