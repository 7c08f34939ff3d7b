#!/usr/bin/env bash
# Runs one test command on an X server of its own, so that no other test's window can take
# the activation or the focus from it:
#   run_on_own_display.sh COMMAND [ARGUMENT...]
# VIDOMETR_TEST_SCREEN chooses the screen size (default 1920x1080, e.g. 1280x1024).
# Xvfb picks a free display number itself (-displayfd) and reports it once it accepts
# connections, so launches running side by side never take the same number. The server
# ends with this script on every road: the command's own end, a signal, or a SIGKILL from
# ctest's time limit (the server and the command die with their parent). The exit code is
# the command's.
set -u
obrazovka=${VIDOMETR_TEST_SCREEN:-1920x1080}
if [ $# -eq 0 ]; then
  echo "run_on_own_display.sh: no command given" >&2
  exit 2
fi
if ! [[ $obrazovka =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
  echo "run_on_own_display.sh: VIDOMETR_TEST_SCREEN must be WIDTHxHEIGHT, not '$obrazovka'" >&2
  exit 2
fi

# Listing a test program's tests (gtest_discover_tests) opens no window: no server for it.
for a in "$@"; do
  if [ "$a" = --gtest_list_tests ]; then
    QT_QPA_PLATFORM=offscreen exec "$@"
  fi
done

adresar=$(mktemp -d "${TMPDIR:-/tmp}/vidometr-x.XXXXXX") || exit 125
xserver=""
prikaz=""
uklid() {
  if [ -n "$prikaz" ] && kill -0 "$prikaz" 2>/dev/null; then
    kill -KILL "$prikaz" 2>/dev/null
    wait "$prikaz" 2>/dev/null
  fi
  if [ -n "$xserver" ]; then
    kill -TERM "$xserver" 2>/dev/null
    wait "$xserver" 2>/dev/null
  fi
  rm -rf "$adresar"
}
trap uklid EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

mkfifo "$adresar/displej" || exit 125
# The server gets SIGTERM when this script dies in any way (it then ends cleanly); the
# write end of the pipe closes when it ends, so a server that cannot start ends the read
# below instead of leaving it waiting.
setpriv --pdeathsig TERM Xvfb -displayfd 3 -screen 0 "${obrazovka}x24" -nolisten tcp -noreset \
  3>"$adresar/displej" 2>"$adresar/xvfb.log" &
xserver=$!
cislo=""
read -r -t 120 cislo <"$adresar/displej"
if ! [[ $cislo =~ ^[0-9]+$ ]]; then
  echo "run_on_own_display.sh: Xvfb did not start:" >&2
  cat "$adresar/xvfb.log" >&2
  exit 125
fi
# Nothing more is read from the folder: gone now, it cannot stay behind a SIGKILL.
rm -rf "$adresar"

export DISPLAY=":$cislo"
export QT_QPA_PLATFORM=xcb
export LIBGL_ALWAYS_SOFTWARE=1
unset XAUTHORITY
# In the background, so that a signal to this script is handled at once; the command is
# killed with this script, as its server is.
setpriv --pdeathsig KILL "$@" &
prikaz=$!
wait "$prikaz"
rc=$?
prikaz=""
if [ "$rc" -gt 128 ]; then
  echo "run_on_own_display.sh: the command ended by signal $((rc - 128))" >&2
fi
exit "$rc"
