#!/bin/bash
# Takes a screenshot of the real program window under Xvfb.
# Usage: screenshot.sh <program> <out.png> [seconds]
set -euo pipefail
program=$1
out=$2
wait=${3:-4}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp
# A window manager, when installed, draws the title bar with the window's icon.
xvfb-run -a -s "-screen 0 1280x800x24" bash -c "
  if command -v openbox >/dev/null; then openbox & sleep 1; fi
  \"$program\" & pid=\$!
  sleep $wait
  import -window root \"$out\"
  kill \$pid
"
echo "wrote $out"
