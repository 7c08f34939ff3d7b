#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and runs them (the drawing ones on an X
# server of their own). Arguments go to every benchmark, e.g. --benchmark_filter=Import.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh benchmarks
for b in build/bench/*_bench; do
  echo "== $(basename "$b")"
  case "$(basename "$b")" in
    gui_*) LIBGL_ALWAYS_SOFTWARE=1 tests/run_on_own_display.sh "$b" "$@" ;;
    *) "$b" "$@" ;;
  esac
done
