#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program under Wayland, on a headless Weston: the window's title bar
# (drawn by the program, as Wayland leaves title bars to their clients) holds
# the icon, the title and two buttons, minimise and close; no maximise button,
# as the window cannot be resized. The window's app id is the desktop entry's
# name, org.vexilo.sudoku. Skips (exit 77) when Weston is not installed.
# Usage: wayland_title_bar.sh VEXILO_EXECUTABLE OUTPUT_DIR
# On failure the last screenshot is kept as OUTPUT_DIR/wayland_title_bar_failure.png.

source "$(dirname "$0")/x11_session.sh"
(($# == 2)) || fail "usage: $0 VEXILO_EXECUTABLE OUTPUT_DIR"
command -v weston >/dev/null || { echo "SKIP: weston is not installed (scripts/install-deps.sh installs it)"; exit 77; }
for tool in setpriv python3 weston-screenshooter weston-debug; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps.sh installs it)"
done
failure_png="$2/wayland_title_bar_failure.png"
rm -f "$failure_png"

export XDG_RUNTIME_DIR="$scratch/runtime" WAYLAND_DISPLAY=vexilo-test QT_QPA_PLATFORM=wayland
unset DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"
# Screenshots need a renderer (pixman) and the debug protocols.
setpriv --pdeathsig KILL -- weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
  --socket="$WAYLAND_DISPLAY" --idle-time=0 --debug >"$scratch/weston.log" 2>&1 &
helper_pids+=("$!")
wait_for 20 "Weston to open its socket" test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"
note "Weston on $WAYLAND_DISPLAY"

# The protocol log, to see the app id the window gives itself; it runs once
# another client's requests reach it.
setpriv --pdeathsig KILL -- weston-debug proto >"$scratch/proto.log" 2>&1 &
helper_pids+=("$!")
proto_running() { timeout 5 weston-debug -l >/dev/null 2>&1; [[ -s $scratch/proto.log ]]; }
wait_for 20 "the protocol log of Weston" proto_running

start_program "$1"
shots="$scratch/shots"
mkdir -p "$shots"
# shoot: a screenshot checked by the helper; sets shot, report and status
# (0 right, 1 wrong, 3 the window not yet on the screen).
shoot() {
  kill -0 "$program_pid" 2>/dev/null || fail "the program exited: $(tail -n 5 "$scratch/program.log")"
  rm -f "$shots"/*.png
  status=3
  (cd "$shots" && timeout 10 weston-screenshooter >/dev/null 2>&1) || return 0
  shot=$(ls "$shots"/*.png 2>/dev/null | head -n 1)
  [[ -n $shot ]] || return 0
  report=$(run_helper title-bar "$shot")
  status=$?
}
deadline=$((SECONDS + 30))
shoot
while ((status == 3 && SECONDS < deadline)); do sleep 0.5; shoot; done
if ((status != 0)); then
  [[ -n ${shot:-} ]] && cp "$shot" "$failure_png"
  failure_png=''
  fail "the title bar under Wayland: $(echo "${report:-no screenshot}" | tr '\n' ';')"
fi
echo "$report" | sed 's/^/-- /'
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org\.vexilo\.sudoku")' "$scratch/proto.log" ||
  fail "the window did not give itself the app id org.vexilo.sudoku: $(grep -o 'set_app_id([^)]*)' "$scratch/proto.log" | tr '\n' ' ')"
note "the window's app id is org.vexilo.sudoku"
note "under Wayland the window has a title bar with the icon, minimise and close, and no maximise button"
