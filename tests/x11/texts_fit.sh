#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server: texts fit where the layout gives
# them room, as glyphs with whole-pixel advances fit on the platform the layout
# was made for. "Подумать" on the empty board fills every cell of the
# candidate grid with "123456789" (a search then runs; the stop button ends
# it): each entry ends inside its 40-pixel column, and the caption of Label5
# ends inside the label's 363 pixels.
# Usage: texts_fit.sh VEXILO_EXECUTABLE OUTPUT_DIR
# On failure a grab of the screen is kept as OUTPUT_DIR/x11_texts_fit_failure.png.

source "$(dirname "$0")/x11_session.sh"
(($# == 2)) || fail "usage: $0 VEXILO_EXECUTABLE OUTPUT_DIR"
require_tools xdotool xwd
failure_png="$2/x11_texts_fit_failure.png"
rm -f "$failure_png"

start_xvfb
start_program "$1"
find_window
click "$window" "${think[@]}"
settle "$window"
click "$window" "${stop[@]}"
settle "$window"
xwd -id "$window" -silent -out "$scratch/window.xwd" || fail "xwd could not grab the window"
report=$(run_helper texts-fit "$scratch/window.xwd") || fail "texts do not fit: $(echo "$report" | tr '\n' ';')"
echo "$report" | sed 's/^/-- /'
note "a full candidate entry and Label5's caption fit in their room"
close_program "$window" "$program_pid" program
