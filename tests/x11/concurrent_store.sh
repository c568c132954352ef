#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Two copies of the real program on one virtual X server and one database (the
# same executable file, so the same sudokusolv.db beside it). Each round puts a
# different solved board into each program through its editor, presses
# "Перебором" in both as close together as xdotool allows, and answers both
# first announcements in one go, so that the two stores meet. At the end every
# board is in the database exactly once and the file is whole records.
# Usage: concurrent_store.sh VEXILO_EXECUTABLE OUTPUT_DIR [ROUNDS]
# On failure a grab of the screen is kept as OUTPUT_DIR/x11_concurrent_store_failure.png.

source "$(dirname "$0")/x11_session.sh"
(($# == 2 || $# == 3)) || fail "usage: $0 VEXILO_EXECUTABLE OUTPUT_DIR [ROUNDS]"
require_tools xdotool xwd
failure_png="$2/x11_concurrent_store_failure.png"
rounds=${3:-10}
rm -f "$failure_png"

db="$scratch/app/sudokusolv.db"

# 2 × rounds distinct solved boards: the digits of one solution relabelled.
mapfile -t boards < <("$py" - "$((2 * rounds))" <<'EOF'
import random, sys
base = ["534678912", "672195348", "198342567", "859761423", "426853791",
        "713924856", "961537284", "287419635", "345286179"]
generator, seen = random.Random(20240601), set()
while len(seen) < int(sys.argv[1]):
    labels = generator.sample("123456789", 9)
    board = " ".join(row.translate(str.maketrans("123456789", "".join(labels))) for row in base)
    if board not in seen:
        seen.add(board)
        print(board)
EOF
)
((${#boards[@]} == 2 * rounds)) || fail "could not make $((2 * rounds)) boards"

# The screen holds both windows side by side; each program gets its own.
start_xvfb 2000x1200x24
start_program "$1"
find_window
pids=("$program_pid")
windows=("$window")
launch_program program-2
find_window
pids+=("$program_pid")
windows+=("$window")
xdotool windowmove "${windows[0]}" 0 0 windowmove "${windows[1]}" 1000 0 || fail "could not move the windows apart"
placed() { [[ $(windows_of "${pids[1]}" | awk -v w="${windows[1]}" '$1 == w { print $3 }') == 1000 ]]; }
wait_for 10 "the second window to move" placed
for p in 0 1; do
  click "${windows[p]}" "${show_editor[@]}"
  settle "${windows[p]}"
done

# put_board P ROWS: the board into program P's editor, and from there onto its board.
put_board() {
  local w=${windows[$1]}
  click "$w" "${editor[@]}"
  xdotool click --repeat 2 --delay 80 1  # a double click empties the editor
  # shellcheck disable=SC2086  # ROWS are nine words
  type_lines "$w" $2
  click "$w" "${load[@]}"
}

landed_messages=0
for ((round = 0; round < rounds; round++)); do
  for p in 0 1; do put_board "$p" "${boards[2 * round + p]}"; done
  # One program after the other: a message box that maps takes the keyboard
  # focus from the other program, and a button that loses the focus between
  # the press and the release of a click does not click.
  firsts=()
  for p in 0 1; do
    click "${windows[p]}" "${search[@]}"
    wait_window "${pids[p]}" dialog ' ' 10 "the first announcement of program $((p + 1)) in round $((round + 1))"
    firsts+=("$found_window")
  done
  # Both answers in one go: the two stores run at nearly the same time.
  timeout 10 xdotool windowfocus --sync "${firsts[0]}" key Return windowfocus --sync "${firsts[1]}" key Return ||
    fail "xdotool could not answer both announcements"
  answers=()
  for p in 0 1; do
    # The second announcement follows a store that landed.
    if line=$(run_helper wait-window "${pids[p]}" dialog ' ' 5 "${firsts[p]}"); then
      ((landed_messages += 1))
      read -r second _ <<<"$line"
      answers+=(windowfocus --sync "$second" key Return)
    fi
  done
  ((${#answers[@]} == 0)) || timeout 10 xdotool "${answers[@]}" || fail "xdotool could not answer the second announcements"
  for p in 0 1; do
    kill -0 "${pids[p]}" 2>/dev/null || fail "program $((p + 1)) died in round $((round + 1))"
    settle "${windows[p]}"
    [[ -z $(dialogs_of "${pids[p]}") ]] ||
      fail "round $((round + 1)): program $((p + 1)) still shows $(dialogs_of "${pids[p]}")"
  done
done

size=$(stat -c %s "$db" 2>/dev/null || echo 0)
stored=$(run_helper records "$db" | tr / ' ')
landed=0
problems=()
for board in "${boards[@]}"; do
  copies=$(grep -cxF "$board" <<<"$stored")
  ((copies == 1)) && ((landed += 1))
  ((copies == 1)) || problems+=("$board stored $copies times")
done
note "attempted $((2 * rounds)) stores in $rounds rounds of two programs; landed $landed;" \
  "$landed_messages second announcements; database $size bytes ($((size / 324)) records)"
((size % 324 == 0)) || problems+=("the database is $size bytes, not whole records")
((size / 324 == 2 * rounds)) || problems+=("$((size / 324)) records for $((2 * rounds)) boards")
((landed_messages == 2 * rounds)) || problems+=("$landed_messages second announcements for $((2 * rounds)) new boards")
((${#problems[@]} == 0)) || fail "$(printf '%s; ' "${problems[@]}")"
close_program "${windows[0]}" "${pids[0]}" program
close_program "${windows[1]}" "${pids[1]}" program-2
