#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server: right after start-up its window has
# an 888 x 570 client area, the window background, the start colours of the
# row tabs, pink board cells, silver grid lines and black box separators.
# Usage: screenshot.sh VEXILO_EXECUTABLE OUTPUT_DIR
# On failure the grab is kept as OUTPUT_DIR/x11_screenshot_failure.png.

source "$(dirname "$0")/x11_session.sh"
(($# == 2)) || fail "usage: $0 VEXILO_EXECUTABLE OUTPUT_DIR"
require_tools xdotool xwd

png="$2/x11_screenshot_failure.png"
rm -f "$png"

start_xvfb
start_program "$1"
find_window

# The first paint follows the mapping: grab until the picture is right or
# the time is up, then report what the last grab showed.
deadline=$((SECONDS + 15))
while :; do
  kill -0 "$program_pid" 2>/dev/null || fail "the program exited during start-up"
  if xwd -id "$window" -silent -out "$scratch/window.xwd" 2>"$scratch/xwd.log"; then
    if report=$(python3 "$helper" check-start "$scratch/window.xwd" 2>&1); then
      note "all start-up pixels as expected"
      exit 0
    fi
  else
    report="xwd failed: $(cat "$scratch/xwd.log")"
  fi
  ((SECONDS < deadline)) || break
  sleep 0.2
done

[[ -s $scratch/window.xwd ]] && python3 "$helper" check-start "$scratch/window.xwd" "$png" >/dev/null 2>&1
echo "$report" >&2
[[ -s $png ]] && echo "the grab is in $png" >&2
fail "the window does not look as it should right after start-up"
