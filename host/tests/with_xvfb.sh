#!/bin/sh
# with_xvfb.sh COMMAND...: runs COMMAND on a virtual X server of its own. Xvfb picks a free display
# number itself (-displayfd), so tests running in parallel never race for one.
set -eu
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -f "$display_file"' EXIT INT TERM
for _ in $(seq 100); do
  [ -s "$display_file" ] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "with_xvfb.sh: Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$display_file" ] || { echo "with_xvfb.sh: Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$(cat "$display_file")" "$@"
