#!/usr/bin/env bash
# Installs what is missing, builds, prepares the program folder run/ and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Only what the program and its folder need: the tests are the test command's.
bash scripts/build.sh vidometr make_program_folder vmdump
mkdir -p run
# The program folder holds the icons, the start-up files (kept between runs) and examples.
if [ -x build/tools/make_program_folder ]; then build/tools/make_program_folder run; fi
cd run
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1920x1080x24" ../build/app/vidometr
fi
exec ../build/app/vidometr
