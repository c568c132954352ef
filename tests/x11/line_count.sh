#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server: the editor panel's line count
# Label1 (right-aligned, 30 px at the right edge of the panel) shows every
# caption whole: "0 стр." at start, "10 стр." after ten typed lines and
# "0 строчек" after a double click on the editor, each ending at the label's
# right edge.
# Usage: line_count.sh VEXILO_EXECUTABLE OUTPUT_DIR
# On failure the grabs are kept as OUTPUT_DIR/x11_line_count_*.png.

source "$(dirname "$0")/x11_session.sh"
(($# == 2)) || fail "usage: $0 VEXILO_EXECUTABLE OUTPUT_DIR"
require_tools xdotool xwd
failure_png="$2/x11_line_count_failure.png"
rm -f "$2"/x11_line_count_*.png

start_xvfb
start_program "$1"
find_window
settle "$window" 5

grab() { xwd -id "$window" -silent -out "$scratch/$1.xwd" || fail "xwd could not grab the window"; }

click "$window" "${show_editor[@]}"
settle "$window"
grab start
click "$window" "${editor[@]}"
type_lines "$window" 1 2 3 4 5 6 7 8 9 10
settle "$window"
grab ten
xdotool mousemove --window "$window" "${editor[@]}" click --repeat 2 1 || fail "xdotool could not double-click"
settle "$window"
grab zero

if ! report=$(run_helper line-count "$scratch/start.xwd" "$scratch/ten.xwd" "$scratch/zero.xwd"); then
  for name in start ten zero; do run_helper png "$scratch/$name.xwd" "$2/x11_line_count_$name.png"; done
  failure_png=''
  fail "Label1 does not show its captions whole: $(echo "$report" | tr '\n' ';')"
fi
echo "$report" | sed 's/^/-- /'
note "Label1 shows \"0 стр.\", \"10 стр.\" and \"0 строчек\" whole"
close_program "$window" "$program_pid" program
