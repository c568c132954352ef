#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a virtual X server, as the window system sees it: the
# window's class is the desktop entry's name org.vexilo.sudoku (so a dock
# matches the window to its menu entry) and the window carries the program's
# icon at 16, 24, 32 and 48 px. An announcement keeps its blank title and the
# error box the executable's name whatever the application's name is.
# Usage: desktop_identity.sh VEXILO_EXECUTABLE

source "$(dirname "$0")/x11_session.sh"
(($# == 1)) || fail "usage: $0 VEXILO_EXECUTABLE"
require_tools xdotool

start_xvfb
start_program "$1"
find_window
settle "$window" 5
report=$(run_helper identity "$window") || fail "the window's identity: $(echo "$report" | tr '\n' ';')"
echo "$report" | sed 's/^/-- /'

# The announcements: "Перебором" on a solved board, typed into the editor and
# loaded, tells that it is solved and then that it was stored.
click "$window" "${show_editor[@]}"
settle "$window"
click "$window" "${editor[@]}"
type_lines "$window" 534678912 672195348 198342567 859761423 426853791 713924856 961537284 287419635 345286179
settle "$window"
click "$window" "${load[@]}"
settle "$window"
click "$window" "${search[@]}"
wait_window "$program_pid" dialog ' ' 10 "the announcement of a solved board, with its blank title"
answer_box "$found_window" "the announcement"
wait_window "$program_pid" dialog ' ' 10 "the announcement that the board was stored, with its blank title"
answer_box "$found_window" "the second announcement"
# The error box: a cell text that is not a number, read by a click elsewhere.
click "$window" $(cell 4 4)
focus "$window"
xdotool type x || fail "xdotool could not type"
click "$window" $(cell 5 4)
wait_window "$program_pid" dialog vexilo 10 "the error box titled \"vexilo\""
answer_box "$found_window" "the error box"
note "the announcements' titles are blank and the error box's is \"vexilo\""
close_program "$window" "$program_pid" program
